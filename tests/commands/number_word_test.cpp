// Bad words given to commands: every command of the table that reads a
// number refuses a word it cannot use with warning 3338 on the console (a
// count "start sim" cannot do without with an error),
// returns the warning's status and changes no setting and nothing of the
// model; so does every command that reads no words at all, given one, and a
// text setting given a word it does not know. Options a command does not
// know are refused in command files too.
#include <fmt/core.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_decoder.h"
#include "commands/command_option_rules.h"
#include "commands/command_table.h"
#include "commands/option_codes.h"
#include "core/messages/message_numbers.h"
#include "core/settings/simulator_state.h"
#include "tests/commands/setting_command_fixture.h"
#include "tests/commands/state_snapshot.h"

namespace number_word_test {

using command_state::changed_numbers;
using command_state::snapshot;
using command_state::StateSnapshot;

using NumberWords = SettingCommandTest;

// Value kinds of the table whose words are numbers.
const std::set<std::string_view> kNumberKinds = {"double", "int", "(int)", "two ints", "two doubles", "list of doubles"};

// Commands that read a number although their value kind does not say so.
constexpr int32_t kUnlabelledNumberCommands[] = {1016, 1109};  // penalty cost, print bp_curves

// Commands with number words that answer bad words otherwise: the two
// individual penalty commands with warning 1213 of their own; "print
// mc_curves", whose first word is a file name (its step words are checked
// with the best-profit commands); "print bp_bid_matrix", which answers 3542
// before its words while no best-profit curves exist; "start sim" and
// "start tarqsim", which run nothing without their number, and "set
// simtimestep", whose simulations cannot do without one, so that a bad word
// fails them (below).
constexpr int32_t kNumberCommandsAnsweredOtherwise[] = {1030, 1031, 1060, 1146, 1003, 1085, 1090};

constexpr const char* kBadWords[] = {"half", "1e999", "", "-", "nan"};

bool reads_numbers(const CommandTableRow& row) {
  if (kNumberKinds.contains(row.value_kind)) return true;
  return std::find(std::begin(kUnlabelledNumberCommands), std::end(kUnlabelledNumberCommands), row.id) !=
         std::end(kUnlabelledNumberCommands);
}

bool answered_otherwise(int32_t id) {
  return std::find(std::begin(kNumberCommandsAnsweredOtherwise), std::end(kNumberCommandsAnsweredOtherwise), id) !=
         std::end(kNumberCommandsAnsweredOtherwise);
}

TEST_F(NumberWords, EveryNumberCommandRefusesBadWordsWithAWarningAndChangesNothing) {
  int covered = 0;
  for (const CommandTableRow& row : command_table_rows()) {
    if (!reads_numbers(row) || answered_otherwise(row.id)) continue;
    ++covered;
    // A command that needs one of its options gets the first of them.
    const std::vector<int32_t> required = TARQ_command_required_options(row.id);
    const std::vector<int32_t> options = required.empty() ? std::vector<int32_t>() : std::vector<int32_t>{required[0]};
    for (const char* word : kBadWords) {
      const std::string label = fmt::format("{} '{}'", row.name, word);
      const StateSnapshot before = snapshot(*sys());
      const size_t warnings = printed(kMessageWarningText).size();
      EXPECT_EQ(run(row.id, options, {word}), kMessageKindWarning) << label;
      ASSERT_EQ(printed(kMessageWarningText).size(), warnings + 1) << label;
      const std::string text = printed(kMessageWarningText).back();
      EXPECT_TRUE(text.starts_with(fmt::format("Command '{}': the word '{}' ", row.name, word))) << text;
      const StateSnapshot after = snapshot(*sys());
      EXPECT_EQ(after.texts, before.texts) << label;
      // Only a row with a start value writes it (a change the first time),
      // and only that setting.
      const bool takes_start = text.find("; the setting takes ") != std::string::npos;
      EXPECT_LE(changed_numbers(before, after), takes_start ? 1 : 0) << text;
      EXPECT_EQ(pending_number(), 0) << label;
    }
  }
  EXPECT_GE(covered, 30);
}

// "start sim" with a count that is no count, "start tarqsim" with an
// output step that is no step, and "set simtimestep" with a sub-step that
// is none, run or change nothing and fail with an error that names the
// word, so that a command file or a host stops there.
TEST_F(NumberWords, RunCommandsFailOnAWordThatIsNoNumber) {
  struct RunCommand {
    int32_t id;
    const char* name;
    const char* outcome;
  };
  constexpr RunCommand kRunCommands[] = {
      {1003, "start sim", "the run does not start"},
      {1085, "start tarqsim", "the simulation does not start"},
      {1090, "set simtimestep", "the setting keeps its value"},
  };
  for (const RunCommand& command : kRunCommands) {
    for (const char* word : kBadWords) {
      const std::string label = fmt::format("{} '{}'", command.name, word);
      const StateSnapshot before = snapshot(*sys());
      const size_t errors = printed(kMessageDiagnosisErrorText).size();
      EXPECT_EQ(run(command.id, {}, {word}), kMessageKindDiagnosisError) << label;
      ASSERT_EQ(printed(kMessageDiagnosisErrorText).size(), errors + 1) << label;
      const std::string text = printed(kMessageDiagnosisErrorText).back();
      EXPECT_TRUE(text.starts_with(fmt::format("Command '{}': the word '{}' ", command.name, word))) << text;
      EXPECT_TRUE(text.ends_with(fmt::format("; {}.\n", command.outcome))) << text;
      EXPECT_EQ(changed_numbers(before, snapshot(*sys())), 0) << label;
    }
  }
}

// However long the word, the warning quotes only its beginning and stays a
// message (one over the length limit would throw).
TEST_F(NumberWords, LongWordsAreQuotedCut) {
  const std::string word = "x" + std::string(5000, '7');
  EXPECT_EQ(run(1154, {}, {word}), kMessageKindWarning);
  EXPECT_EQ(printed(kMessageWarningText).back(),
            fmt::format("Command 'set reserve_tactical_activation_cost_scaling': the word '{}...' is not a number; "
                        "the setting keeps its value.\n",
                        word.substr(0, 200)));
}

// A command of the table whose words are numbers but which no case above
// covers would pass unnoticed: each must be one of the listed exceptions.
TEST_F(NumberWords, CommandsAnsweredOtherwiseAreTheListedOnes) {
  std::set<int32_t> numeric_kinds_not_covered;
  for (const CommandTableRow& row : command_table_rows()) {
    const bool numeric = row.value_kind.find("double") != std::string_view::npos ||
                         row.value_kind.find("int") != std::string_view::npos;
    if (numeric && !reads_numbers(row)) numeric_kinds_not_covered.insert(row.id);
  }
  EXPECT_EQ(numeric_kinds_not_covered, (std::set<int32_t>{1030, 1031, 1060}));
  for (const int32_t id : {1030, 1031}) {
    for (const char* word : kBadWords) {
      EXPECT_EQ(run(id, {}, {"R1", word}), kMessageKindWarning) << id << " " << word;
      EXPECT_EQ(pending_text(), "Command Individual penalty R1 has too few parameters. Will have no effect.\n");
      TARQ_mess_flush(sys());
    }
  }
  EXPECT_TRUE(settings().rsv_ind_penalty.empty());
  EXPECT_TRUE(settings().rsv_end_penalty_up.empty());
  EXPECT_TRUE(settings().rsv_end_penalty_down.empty());
}

// The words of the user trial, as a host types them: the warning goes to the
// warnings' console channel, and the settings keep their values.
TEST_F(NumberWords, TypedLinesWarnOnTheConsole) {
  settings().timelimit = 60;
  settings().fcr_n_up_activation_factor = 0.25;
  EXPECT_TRUE(execute("set timelimit half"));
  EXPECT_TRUE(execute("set reserve_activation_factor half /fcr_n /up"));
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(settings().fcr_n_up_activation_factor, 0.25);
  EXPECT_EQ(printed(kMessageWarningText),
            (std::vector<std::string>{
                "Command 'set timelimit': the word 'half' is not a number; the setting keeps its value.\n",
                "Command 'set reserve_activation_factor': the word 'half' is not a number; the settings keep "
                "their values.\n"}));
  const MessageTypeDescriptor& warning = *TARQ_mess_find_type(sys(), kMessageWarningText);
  EXPECT_EQ(warning.kind, kMessageKindWarning);
  std::FILE* channel = sys()->output_channels.slots[static_cast<size_t>(warning.kind)];
  EXPECT_TRUE(channel == stdout || channel == stderr);
}

TEST_F(NumberWords, GoodWordsStillWorkAndRaiseNoStatus) {
  EXPECT_EQ(run(1153, {option_code::kFcrN, option_code::kUp}, {"0.5"}), 0);
  EXPECT_EQ(settings().fcr_n_up_activation_factor, 0.5);
  EXPECT_EQ(run(1016, {option_code::kLoad}, {"700"}), 0);
  EXPECT_EQ(settings().load_penalty_cost, 700);
  EXPECT_EQ(run(1098, {}, {"4"}), 0);
  EXPECT_TRUE(sys()->common_decision_active);
  EXPECT_EQ(sys()->common_decision_period, 4);
  EXPECT_TRUE(printed(kMessageWarningText).empty());
}

// A text setting with a few known words takes them in any case and refuses
// the others with the same warning.
TEST_F(NumberWords, KnownWordsOfATextSetting) {
  settings().time_delay_unit = "HOUR";
  EXPECT_EQ(run(1042, {}, {"half"}), kMessageKindWarning);
  EXPECT_EQ(settings().time_delay_unit, "HOUR");
  EXPECT_EQ(printed(kMessageWarningText).back(),
            "Command 'set time_delay_unit': the word 'half' is not one of MINUTE, HOUR, TIME_STEP_LENGTH; the "
            "setting keeps its value.\n");
  EXPECT_EQ(run(1042, {}, {"minute"}), 0);
  EXPECT_EQ(settings().time_delay_unit, "minute");  // stored as it comes, read in upper case
}

// Command files: an option the command does not take is refused like a line
// that does not decode, also for a command without any option, whose typed
// options the decoder itself passes over.
TEST_F(NumberWords, UnknownOptionsInCommandFilesAreRefused) {
  tarq_test::write_file("defs.cmd",
                        "1 1027 0\n2 SET 0\n2 TIMELIMIT 0\n"
                        "1 1153 0\n2 SET 0\n2 RESERVE_ACTIVATION_FACTOR 0\n3 FCR_N 325 1\n3 UP 134 1\n");
  ASSERT_EQ(_cd_read_db("defs.cmd"), 0);
  settings().timelimit = 60;
  const auto run_line = [&](const char* line) { return TARQ_execute_command(sys(), line, &quit_, 0, 0, 0, nullptr); };
  const std::pair<const char*, const char*> lines[] = {
      {"set timelimit 5 /bogus", "Unknown option: \"bogus\" for command: \"set timelimit\"\n"},
      {"set reserve_activation_factor 5 /fcr_n /bogus",
       "Unknown option: \"bogus\" for command: \"set reserve_activation_factor\"\n"},
  };
  for (const auto& [line, refusal] : lines) {
    EXPECT_EQ(run_line(line), 5) << line;
    EXPECT_EQ(pending_text(), refusal);
    TARQ_mess_flush(sys());
  }
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(run_line("set timelimit half"), kMessageKindWarning);
  EXPECT_EQ(settings().timelimit, 60);
  EXPECT_EQ(run_line("set timelimit 5"), 0);
  EXPECT_EQ(settings().timelimit, 5);
}

}  // namespace number_word_test
