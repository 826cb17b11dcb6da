// The executor frame: dispatch, decoder mode, deprecation-only commands,
// every command with its action, the command accessors and the argument
// readers of the individual penalty commands.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "commands/command_actions.h"
#include "commands/command_decoder.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "commands/command_table.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace {

// Each test gets its own system, released in TearDown. The executor takes either a ready record or
// a text line, and the helpers pass null for the one not used. Decoder definitions are not part of
// the system, so a test that decodes lines loads its own.
class Executor : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  int run(CommandRecord& record) { return TARQ_execute_command(sys(), nullptr, &quit, 0, 0, 0, &record); }
  int run_line(const char* line) { return TARQ_execute_command(sys(), line, &quit, 0, 0, 0, nullptr); }
  tarq_sys* sys() { return lib->core.get(); }
  const MessageTypeDescriptor& message(int number) { return *TARQ_mess_find_type(sys(), number); }
  std::string pending() { return TARQ_mess_pending_text(sys()); }
  // Gives the exception text, or "no exception" when the record ran through, so both outcomes can
  // be compared as strings.
  std::string thrown(CommandRecord& record) { return tarq_test::thrown_text([&] { run(record); }); }

  TarqSystem* lib = TarqInit(true, true);
  // Starts at a value other than 0 so that a test can see the executor write to it.
  int quit = 7;
};

// An unknown code is no error at this level: the executor returns 0, clears the quit value, and
// leaves no message pending and nothing in the executed list.
TEST_F(Executor, CodesWithoutActionDoNothing) {
  for (const int id : {218, 1002, 5, 2000}) {
    CommandRecord record(id, {}, {});
    EXPECT_EQ(run(record), 0) << id;
    EXPECT_EQ(quit, 0);
  }
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 0);
  EXPECT_TRUE(lib->executed_commands.empty());
}

TEST_F(Executor, DeprecationOnlyCommandsPrintTheirMessage) {
  CommandRecord mix(1091, {}, {});
  EXPECT_EQ(run(mix), 0);
  ASSERT_EQ(message(1240).use_count, 1);
  EXPECT_EQ(message(1240).printed_texts[0],
            "Future deprecation: The command 'set mix_cut_vv' is deprecated and will cause an error in a future version\n");
  CommandRecord send(1004, {}, {});
  EXPECT_EQ(run(send), 0);
  EXPECT_EQ(message(1250).printed_texts.back(), "Deprecation: The 'send time' command is deprecated\n");
}

// Every command of the table takes effect: its family acts on it, or the
// layer above that owns the work registered its action ("set epsilon" says
// that it does nothing). A code that reached a family without an action
// would be a fault of the build and says so.
TEST_F(Executor, EveryCommandOfTheTableHasItsAction) {
  for (const CommandTableRow& row : command_table_rows()) {
    EXPECT_TRUE(TARQ_cmd_has_action(row.id)) << row.name;
  }
  // The code without a command name (1045, the list form of "save case") has
  // its action too; without a word it writes nothing.
  EXPECT_TRUE(TARQ_cmd_has_action(1045));
  CommandRecord undocumented(1045, {}, {});
  EXPECT_EQ(thrown(undocumented), "no exception");
  // The call is built by hand because TARQ_execute_command quietly returns 0 for codes such as
  // 2000, while TARQ_cmd_run_registered throws. Code 2001 has no command name, so the text shows
  // the number in its place.
  CommandRecord unknown(2001, {}, {});
  CommandCall call;
  call.system = sys();
  call.record = &unknown;
  call.id = 2001;
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_cmd_run_registered(call); }),
            "Command '2001' reached the executor without an action for its code 2001");
}

TEST_F(Executor, DecoderModeReportsFailuresAndLogsDecodedLines) {
  // Loading this list replaces the decoder's commands, which leaves SET MIX_CUT_VV as the one line
  // that can be decoded.
  tarq_test::write_file("exec.cmd", "1 1091 0\n2 SET 0\n2 MIX_CUT_VV 0\n");
  ASSERT_EQ(_cd_read_db("exec.cmd"), 0);
  // A failed decode returns 5 and leaves error 1406 pending. The text names both lookups, first
  // the two words together and then the first word alone. The flush below clears it before the
  // next case.
  EXPECT_EQ(run_line("no such command"), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1406);
  EXPECT_EQ(pending(),
            "Command decode failed no such command: Unknown command(s): \"no such\" / \"no\" error code 899\n");
  TARQ_mess_flush(sys());
  // A long line is cut so that the refusal, which names the words tried,
  // fits a message.
  const std::string long_line = "nothing " + std::string(1500, 'w');
  EXPECT_EQ(run_line(long_line.c_str()), 5);
  // Of the 1500 letters in the second word, 40 are kept before the dots, and the whole message
  // stays within 999 characters.
  const std::string words = "\"nothing " + std::string(40, 'w') + "...\" / \"nothing\"";
  EXPECT_TRUE(pending().starts_with("Command decode failed nothing www")) << pending();
  EXPECT_TRUE(pending().ends_with("...: Unknown command(s): " + words + " error code 899\n")) << pending();
  EXPECT_LE(pending().size(), 999u);
  EXPECT_TRUE(lib->executed_commands.empty());
  TARQ_mess_flush(sys());
  // The prefix "mix" is enough to reach code 1091, and the executed list keeps the line as typed,
  // not the full command name.
  EXPECT_EQ(run_line("set mix"), 0);
  EXPECT_EQ(message(1240).use_count, 1);
  EXPECT_EQ(lib->executed_commands, std::vector<std::string>{"set mix"});
  CommandRecord record(1091, {}, {});
  run(record);
  EXPECT_EQ(lib->executed_commands.size(), 1U);  // a record is logged by its caller
}

TEST_F(Executor, ValueConversionsLeaveTheTargetOnFailure) {
  double d = 1.5;
  EXPECT_FALSE(TARQ_cmd_convert_double("abc", d));
  EXPECT_FALSE(TARQ_cmd_convert_double(nullptr, d));
  EXPECT_EQ(d, 1.5);
  EXPECT_TRUE(TARQ_cmd_convert_double("0.01", d));
  EXPECT_EQ(d, 0.01);
  EXPECT_TRUE(TARQ_cmd_convert_single("0.1", d));
  // The text passes through single precision, so the result is 0.1F widened to double, which
  // differs from the double 0.1.
  EXPECT_EQ(d, static_cast<double>(0.1F));
  int i = 3;
  EXPECT_FALSE(TARQ_cmd_convert_int("x1", i));
  EXPECT_EQ(i, 3);
  // The base follows the prefix: "0x10" is read as hexadecimal 16 and "010" as octal 8.
  EXPECT_TRUE(TARQ_cmd_convert_int_base("0x10", i));
  EXPECT_EQ(i, 16);
  EXPECT_TRUE(TARQ_cmd_convert_int_base("010", i));
  EXPECT_EQ(i, 8);
  std::string token = "before";
  // Leading blanks are skipped and the token ends at the next blank.
  EXPECT_TRUE(TARQ_cmd_convert_token(sys(), 1043, "  extra.ascii more", token));
  EXPECT_EQ(token, "extra.ascii");
  // One character over the limit refuses the whole word instead of cutting it, and the earlier
  // token stays in place.
  const std::string huge(kCommandTokenMaxLength + 1, 'x');
  EXPECT_FALSE(TARQ_cmd_convert_token(sys(), 1043, huge.c_str(), token));
  EXPECT_EQ(token, "extra.ascii");
  EXPECT_EQ(pending(), "A word of command 'set extra_file' is longer than 8191 characters and is ignored.\n");
}

TEST(CommandAccessors, RecordWordsAndOptions) {
  CommandRecord record(1003, {236, 54}, {"3", "x"});
  EXPECT_EQ(TARQ_cmd_code(&record), 1003);
  EXPECT_TRUE(TARQ_cmd_has_option(&record, 54));
  EXPECT_FALSE(TARQ_cmd_has_option(&record, 55));
  EXPECT_STREQ(TARQ_cmd_next_word(&record), "3");
  EXPECT_STREQ(TARQ_cmd_next_word(&record), "x");
  EXPECT_EQ(TARQ_cmd_next_word(&record), nullptr);
  EXPECT_EQ(TARQ_cmd_next_word(&record), nullptr);
  // The lookup is bounded by option_count, so an id given to the constructor is no longer found
  // once the count is 0.
  record.option_count = 0;
  EXPECT_FALSE(TARQ_cmd_has_option(&record, 236));
  const char* const caller[] = {"Keep", "Case"};
  CommandRecord borrowed(1029, {138}, 2, caller);
  // Compares pointers, not text: this constructor borrows the words, so the caller's array has to
  // outlive the record.
  EXPECT_EQ(TARQ_cmd_next_word(&borrowed), caller[0]);  // the caller's own text
}

class IndividualPenalty : public Executor {
 protected:
  void SetUp() override {
    // The order of adding fixes the index in the penalty vectors: R1 is 0, R2 is 1 and the long
    // name is 2.
    for (const std::string& name : {std::string("R1"), std::string("R2"), long_name})
      TarqAddObject(lib, "reservoir", name.c_str());
  }
  int run_words(int id, std::vector<int32_t> options, std::vector<std::string> words) {
    CommandRecord record(id, std::move(options), std::move(words));
    return run(record);
  }
  // 107 characters is the longest name a command word can address; one more is cut off before the
  // lookup.
  const std::string long_name = std::string(107, 'r');
};

TEST_F(IndividualPenalty, StoresOneReservoirsValue) {
  EXPECT_EQ(run_words(1030, {}, {"R2", "5"}), 0);
  // The first stored value sizes the vector to one entry per reservoir, and those without a value
  // of their own hold 1e40.
  EXPECT_EQ(sys()->settings->rsv_ind_penalty, (std::vector<double>{1e40, 5.0, 1e40}));
  EXPECT_EQ(run_words(1030, {}, {long_name, "7"}), 0);  // every valid name can be addressed
  EXPECT_EQ(sys()->settings->rsv_ind_penalty[2], 7.0);
}

TEST_F(IndividualPenalty, MissingArgumentsAndUnknownReservoirs) {
  EXPECT_EQ(run_words(1030, {}, {"R2"}), 3);
  EXPECT_EQ(pending(), "Command Individual penalty R2 has too few parameters. Will have no effect.\n");
  // Too few arguments are refused before the vector is created, so it stays empty. An unknown name
  // is noticed later, when the vector already exists with 1e40 throughout.
  EXPECT_TRUE(sys()->settings->rsv_ind_penalty.empty());
  TARQ_mess_flush(sys());
  EXPECT_EQ(run_words(1030, {}, {}), 3);
  EXPECT_EQ(pending(), "Command Individual penalty has too few parameters. Will have no effect.\n");
  TARQ_mess_flush(sys());
  EXPECT_EQ(run_words(1030, {}, {"R9", "1"}), 3);
  EXPECT_EQ(pending(), "Read modul from penalty description that is unknown to TARQ. \nReservoir name R9.\n");
  EXPECT_EQ(sys()->settings->rsv_ind_penalty, (std::vector<double>{1e40, 1e40, 1e40}));
  TARQ_mess_flush(sys());
  // The 108 characters are cut to 107, which matches the third reservoir, so the command succeeds
  // where R9 was refused.
  EXPECT_EQ(run_words(1030, {}, {long_name + "x", "1"}), 0);  // cut to the name limit
}

TEST_F(IndividualPenalty, EndPenaltyDirections) {
  // Option 134 alone sets only the upward penalty and leaves the downward vector uncreated. Giving
  // no direction sets both, and so does naming 134 and 135 together.
  EXPECT_EQ(run_words(1031, {134}, {"R1", "2"}), 0);
  EXPECT_EQ(sys()->settings->rsv_end_penalty_up[0], 2.0);
  EXPECT_TRUE(sys()->settings->rsv_end_penalty_down.empty());
  EXPECT_EQ(run_words(1031, {}, {"R2", "3"}), 0);
  EXPECT_EQ(sys()->settings->rsv_end_penalty_up[1], 3.0);
  EXPECT_EQ(sys()->settings->rsv_end_penalty_down[1], 3.0);
  EXPECT_EQ(run_words(1031, {134, 135}, {"R1", "4"}), 0);
  EXPECT_EQ(sys()->settings->rsv_end_penalty_down[0], 4.0);
}

}  // namespace
