// Every command of the table keeps its word: it decodes from a command file
// as at the console, a command given without the option it needs fails
// naming what is missing, a word it does not read is refused, and a command
// that does nothing says so.
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_decoder.h"
#include "commands/command_file_runner.h"
#include "commands/command_option_rules.h"
#include "commands/command_refusal.h"
#include "commands/command_table.h"
#include "commands/decoder_definitions.h"
#include "commands/option_codes.h"
#include "core/messages/message_numbers.h"
#include "tests/commands/setting_command_fixture.h"
#include "tests/commands/state_snapshot.h"
#include "tests/support/temp_dir.h"

namespace command_options_test {

using command_state::changed_numbers;
using command_state::snapshot;
using command_state::StateSnapshot;

// The command table's definitions, alone: definitions other tests loaded
// are forgotten first.
int load_table_definitions() {
  TARQ_cd_forget_definitions();
  return cd_init_text(decoder_definition_text().c_str(), 1);
}

// A definition file whose word the records cannot hold whole loads nothing
// and says why, where the word used to be left out with its command.
TEST(CommandTableDecoding, AWordTooLongForTheRecordsRefusesTheFile) {
  const std::string word(64, 'W');
  TARQ_cd_forget_definitions();
  const std::string text = std::string(_cd_comfile_ident) + "\n#if 0\n1 7 0\n2 " + word + " 0\n#endif\n";
  EXPECT_EQ(cd_init_text(text.c_str(), 1), 3968);
  char* errors = nullptr;
  EXPECT_EQ(cd_error(~0, &errors), 1);
  EXPECT_EQ(std::string(errors), "\nToo long word " + word.substr(0, 26));
  const std::string fits(63, 'W');
  TARQ_cd_forget_definitions();
  const std::string fitting = std::string(_cd_comfile_ident) + "\n#if 0\n1 7 0\n2 " + fits + " 0\n#endif\n";
  ASSERT_EQ(cd_init_text(fitting.c_str(), 1), 0);
  ASSERT_EQ(cd_decode(fits.c_str()), 0);
  EXPECT_EQ(cd_q_cmnd(), 7);
}

using CommandOptions = SettingCommandTest;

// The two commands whose words are longer than a definition line held run
// from a command file.
TEST_F(CommandOptions, TheLongestCommandsRunFromACommandFile) {
  ASSERT_EQ(load_table_definitions(), 0);
  settings().reserve_tactical_activation_cost_scaling = 1;
  settings().build_original_pq_curves_by_discharge_limits = 0;
  tarq_test::write_file("long.cmd",
                        "set reserve_tactical_activation_cost_scaling 2.5\n"
                        "set build_original_pq_curves_by_discharge_limits /on\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, "long.cmd", 0, 1, 0), 0);
  EXPECT_EQ(settings().reserve_tactical_activation_cost_scaling, 2.5);
  EXPECT_EQ(settings().build_original_pq_curves_by_discharge_limits, 1);
}

// Every command of the table that needs one of its options fails without
// it: pending message 1406 names the options, nothing changes. The commands
// whose options may all be left out are the listed ones.
TEST_F(CommandOptions, CommandsWithoutTheirOptionFail) {
  int refused = 0;
  for (const CommandTableRow& row : command_table_rows()) {
    const std::vector<int32_t> required = TARQ_command_required_options(row.id);
    if (required.empty()) continue;
    ++refused;
    const StateSnapshot before = snapshot(*sys());
    EXPECT_EQ(run(row.id, {}), kMessageKindError) << row.name;
    CommandCall call{sys(), nullptr, nullptr, &quit_, 0, 0, 0, row.id};
    EXPECT_EQ(pending_text(), fmt::format("Command decode failed {}: the option {} is missing error code 0\n", row.name,
                                          TARQ_cmd_options_text(call, required)))
        << row.name;
    const StateSnapshot after = snapshot(*sys());
    EXPECT_EQ(changed_numbers(before, after), 0) << row.name;
    EXPECT_EQ(after.texts, before.texts) << row.name;
    TARQ_mess_flush(sys());
  }
  EXPECT_GE(refused, 45);
  // The listed commands have options, each with its reason.
  for (const OptionalOptionsRow& row : optional_options_rows()) {
    const CommandTableRow* command = nullptr;
    for (const CommandTableRow& candidate : command_table_rows()) {
      if (candidate.id == row.id) command = &candidate;
    }
    ASSERT_NE(command, nullptr) << row.id;
    EXPECT_FALSE(command->options.empty()) << command->name;
    EXPECT_FALSE(row.reason.empty()) << command->name;
  }
  // "set code" needs /full, /incremental or /head: /on, /off and /junction
  // say nothing alone.
  settings().head_optimize = 0;
  EXPECT_FALSE(execute("set code /on"));
  EXPECT_EQ(settings().head_optimize, 0);
  EXPECT_TRUE(execute("set code /head /junction"));
  EXPECT_EQ(settings().head_optimize_junction, 1);
}

// The typed lines of the user trial, in a command file: the first line that
// misses its option stops the file.
TEST_F(CommandOptions, SwitchesAloneFailInCommandFiles) {
  ASSERT_EQ(load_table_definitions(), 0);
  settings().ramp_code = 5;
  tarq_test::write_file("alone.cmd", "set ramping\nset ramping /on\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, "alone.cmd", 0, 1, 0), kMessageKindError);
  EXPECT_EQ(settings().ramp_code, 5);
  settings().universal_mip = 1;
  EXPECT_EQ(TARQ_execute_command(sys(), "set universal_mip", &quit_, 0, 0, 0, nullptr), kMessageKindError);
  EXPECT_EQ(pending_text(),
            "Command decode failed set universal_mip: the option /on, /off or /not_set is missing error code 0\n");
  EXPECT_EQ(settings().universal_mip, 1);
}

// The penalty commands need a kind, and a kind that has several flags or
// costs needs the option that says which; a refusal changes nothing.
TEST_F(CommandOptions, PenaltyCommandsNameWhatIsMissing) {
  const std::pair<const char*, const char*> refusals[] = {
      {"penalty cost 100", "the option /all, /reservoir, /gate, /load, /powerlimit, /discharge, /overflow, "
                           "/overflow_time_adjust, /reserve, /soft_p_penalty or /soft_q_penalty is missing"},
      {"penalty cost 100 /plant", "the option /all, /reservoir, /gate, /load, /powerlimit, /discharge, /overflow, "
                                  "/overflow_time_adjust, /reserve, /soft_p_penalty or /soft_q_penalty is missing"},
      {"penalty cost 100 /reservoir", "/reservoir needs /ramping or /endpoint to say which of its costs"},
      {"penalty cost 100 /gate", "/gate needs /ramping to say which of its costs"},
      {"penalty cost 100 /ramping", "/ramping needs /reservoir or /gate to say whose cost it is"},
      {"penalty flag", "the option /all, /reservoir, /load, /powerlimit, /discharge, /plant or /gate is missing"},
      {"penalty flag /on", "the option /all, /reservoir, /load, /powerlimit, /discharge, /plant or /gate is missing"},
      {"penalty flag /reservoir", "/reservoir needs /ramping or /endpoint to say which of its flags"},
      {"penalty flag /plant /load", "/plant needs /min_p_con, /max_p_con, /min_q_con, /max_q_con or /schedule to say "
                                    "which of its flags"},
      {"penalty flag /endpoint", "/endpoint needs /reservoir to say whose flag it is"},
      {"penalty flag /load /min_q_con", "/min_q_con needs /plant or /gate to say whose flag it is"},
      {"penalty flag /off /ramping", "/ramping needs /reservoir or /gate to say whose ramping it is"},
  };
  ASSERT_EQ(load_table_definitions(), 0);
  for (const auto& [line, reason] : refusals) {
    const StateSnapshot before = snapshot(*sys());
    EXPECT_EQ(TARQ_execute_command(sys(), line, &quit_, 0, 0, 0, nullptr), kMessageKindError) << line;
    EXPECT_EQ(pending_text(), fmt::format("Command decode failed {}: {} error code 0\n", line, reason));
    const StateSnapshot after = snapshot(*sys());
    EXPECT_EQ(changed_numbers(before, after), 0) << line;
    TARQ_mess_flush(sys());
  }
  // Through the interface the same lines fail.
  EXPECT_FALSE(execute("penalty cost 100 /reservoir"));
  EXPECT_TRUE(execute("penalty cost 100 /reservoir /endpoint"));
  EXPECT_EQ(settings().rsv_penalty_cost, 100);
}

// A word beyond those a command reads is refused with warning 3338 and the
// command does nothing, as "test case extra" is: table-driven over every
// command that reads a known number of words.
TEST_F(CommandOptions, WordsBeyondTheCommandsAreRefused) {
  int covered = 0;
  for (const CommandTableRow& row : command_table_rows()) {
    const std::vector<int32_t> required = TARQ_command_required_options(row.id);
    const std::vector<int32_t> options = required.empty() ? std::vector<int32_t>() : std::vector<int32_t>{required[0]};
    const std::optional<int> limit = TARQ_command_word_limit(row.id, options);
    if (!limit) continue;
    ++covered;
    const std::vector<std::string> words(static_cast<size_t>(*limit) + 1, "7");
    const StateSnapshot before = snapshot(*sys());
    EXPECT_EQ(run(row.id, options, words), kMessageKindWarning) << row.name;
    ASSERT_FALSE(printed(kMessageWarningText).empty()) << row.name;
    const std::string reason = *limit == 0 ? "is not read by this command (options begin with '/')"
                                           : fmt::format("comes after the {} word{} this command reads", *limit,
                                                         *limit == 1 ? "" : "s");
    EXPECT_EQ(printed(kMessageWarningText).back(),
              fmt::format("Command '{}': the word '7' {}; nothing changes.\n", row.name, reason));
    const StateSnapshot after = snapshot(*sys());
    EXPECT_EQ(changed_numbers(before, after), 0) << row.name;
    EXPECT_EQ(after.texts, before.texts) << row.name;
    EXPECT_EQ(quit_, 0) << row.name;
    TARQ_mess_flush(sys());
  }
  EXPECT_GE(covered, 120);
  // The words of the issue.
  EXPECT_TRUE(execute("reset lp_model bogus"));
  EXPECT_EQ(printed(kMessageWarningText).back(),
            "Command 'reset lp_model': the word 'bogus' is not read by this command (options begin with '/'); "
            "nothing changes.\n");
  EXPECT_TRUE(execute("start sim 1 2"));
  EXPECT_EQ(printed(kMessageWarningText).back(),
            "Command 'start sim': the word '2' comes after the 1 word this command reads; nothing changes.\n");
  EXPECT_EQ(sys()->iterations_done, 0);
}

// "set epsilon" changes nothing and says so; an option typed twice in a
// command file is the option, not an unknown one.
TEST_F(CommandOptions, IdleCommandsSaySoAndRepeatedOptionsCount) {
  EXPECT_TRUE(execute("set epsilon"));
  EXPECT_EQ(printed(kMessageDeprecation).back(), "Deprecation: The command 'set epsilon' has no effect\n");
  ASSERT_EQ(load_table_definitions(), 0);
  settings().universal_mip = -1;
  EXPECT_EQ(TARQ_execute_command(sys(), "set universal_mip /on /on", &quit_, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(settings().universal_mip, 1);
  EXPECT_TRUE(execute("set universal_mip /off /off"));
  EXPECT_EQ(settings().universal_mip, 0);
}

// The options "start sim" registers but does nothing with are named, and
// their values are not taken for the iteration count.
TEST_F(CommandOptions, IdleOptionsAreNamed) {
  CommandRecord record(1003, {option_code::kStart}, {"0"}, {std::string("5")});
  // The count 0 is refused before any run; the option is named first.
  EXPECT_EQ(TARQ_execute_command(sys(), nullptr, &quit_, 0, 0, 0, &record), kMessageKindDiagnosisError);
  const std::vector<std::string> warnings = printed(kMessageWarningText);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(),
            "Command 'start sim': the word '/start' has no effect on this command; the command goes on without it.\n");
}

// Words that name files and objects keep their case, by the value kind of
// the command; "print bp_curves" keeps the MCcurves file name too.
TEST(CommandWordCase, FileAndObjectWordsKeepTheirCase) {
  for (const CommandTableRow& row : command_table_rows()) {
    const bool text = row.value_kind.find("string") != std::string_view::npos;
    EXPECT_EQ(TARQ_command_keeps_value_case(row.id), text || row.id == 1109) << row.name;
  }
  EXPECT_TRUE(TARQ_command_keeps_value_case(1060));  // print mc_curves
  EXPECT_TRUE(TARQ_command_keeps_value_case(1030));  // individual penalty
}

}  // namespace command_options_test
