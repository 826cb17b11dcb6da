// The run, description and log commands: "set code", "quit", "log file",
// "set xmllog", "set silent" and "set solver". "start sim" itself is shown
// with the run driver's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_decoder.h"
#include "commands/command_file_runner.h"
#include "core/values/time_series.h"
#include "records/cut/cut_group.h"
#include "records/reservoir/reservoir.h"
#include "tests/commands/setting_command_fixture.h"

namespace {

// Command ids as the table has them. The definition file written in the quit test repeats 1005 as
// text, so the two must agree.
constexpr int32_t kQuit = 1005;
constexpr int32_t kSetCode = 1008;
constexpr int32_t kLogFile = 1014;
constexpr int32_t kSetSilent = 1051;
constexpr int32_t kSetXmllog = 1052;
constexpr int32_t kSetSolver = 1080;

// Option codes passed straight to `run`, which skips the matching of typed option words.
constexpr int32_t kFull = 81, kIncremental = 82, kCurveFitting = 83, kHead = 84, kOn = 85, kOff = 86, kLp = 100,
                  kLpmin = 102, kAll = 105, kCplex = 213, kGurobi = 214, kOsi = 226, kJunction = 230;

class RunCommands : public SettingCommandTest {};

// The refusal still returns status 0, so only message 3336 and the unchanged `plant_code` reveal
// it. With 3 iterations done the command is accepted, sets `plant_code` to 2 and starts the count
// again at 0.
TEST_F(RunCommands, IncrementalBeforeAnyIterationIsRefused) {
  settings().plant_code = 1;
  EXPECT_EQ(run(kSetCode, {kIncremental}), 0);
  EXPECT_EQ(settings().plant_code, 1);
  const std::string refusal =
      "It is not permitted to run incremental iterations before full iterations without activating the "
      "ONLINE_FUNCTIONALITY with the 'activate online_optimization' command\n";
  EXPECT_EQ(printed(3336), std::vector<std::string>{refusal});
  sys()->iterations_done = 3;
  EXPECT_EQ(run(kSetCode, {kIncremental}), 0);
  EXPECT_EQ(settings().plant_code, 2);
  EXPECT_EQ(sys()->iterations_done, 0);
  EXPECT_EQ(sys()->saved_plant_code, 0);
  settings().plant_code = 0;
  // The accepted command above left the iteration count at 0, so only this switch lets the next
  // one through. The message count staying at 1 confirms that no second refusal was printed.
  lib_->online_optimization = true;
  EXPECT_EQ(run(kSetCode, {kIncremental}), 0);
  EXPECT_EQ(settings().plant_code, 2);
  EXPECT_EQ(printed(3336).size(), 1u);
}

// `/full` alone selects description 0 and together with curve fitting 1, in whichever order the
// two options come. The count starts at 4 and the code at 2, values no case expects, so a command
// that did nothing would fail.
TEST_F(RunCommands, FullRestartsTheCountInTheChosenDescription) {
  struct Case {
    std::vector<int32_t> options;
    int plant_code;
  };
  for (const Case& c : {Case{{kFull}, 0}, Case{{kFull, kCurveFitting}, 1}, Case{{kCurveFitting, kFull}, 1}}) {
    sys()->iterations_done = 4;
    settings().plant_code = 2;
    EXPECT_EQ(run(kSetCode, c.options), 0);
    EXPECT_EQ(settings().plant_code, c.plant_code);
    EXPECT_EQ(sys()->saved_plant_code, c.plant_code);
    EXPECT_EQ(sys()->iterations_done, 0);
  }
}

TEST_F(RunCommands, HeadSwitchesHeadOptimisation) {
  struct Case {
    std::vector<int32_t> options;
    int head_optimize, head_optimize_junction;
  };
  for (const Case& c : {Case{{kHead}, 1, 0}, Case{{kHead, kOff}, 0, 0}, Case{{kHead, kJunction}, 5, 1},
                        Case{{}, 5, 0}, Case{{kOff}, 5, 0}, Case{{kJunction}, 5, 0}}) {
    // 5 is neither the 1 nor the 0 the command writes, so a case expecting 5 proves that the
    // setting was left alone. With `/junction` only the junction setting changes.
    settings().head_optimize = 5;
    settings().head_optimize_junction = 0;
    // Without /full, /incremental or /head the command fails and changes nothing.
    const bool named = !c.options.empty() && c.options.front() == kHead;
    EXPECT_EQ(run(kSetCode, c.options), named ? 0 : 5);
    TARQ_mess_flush(sys());
    EXPECT_EQ(settings().head_optimize, c.head_optimize);
    EXPECT_EQ(settings().head_optimize_junction, c.head_optimize_junction);
  }
}

TEST_F(RunCommands, QuitEndsACommandFile) {
  tarq_test::write_file("defs.cmd", "1 1027 0\n2 SET 0\n2 TIMELIMIT 0\n1 1005 0\n2 QUIT 0\n");
  ASSERT_EQ(_cd_read_db("defs.cmd"), 0);
  // The line after "quit" would raise the limit to 40; finding 30 shows that reading stopped
  // there.
  tarq_test::write_file("run.cmd", "set timelimit 30\nquit\nset timelimit 40\n");
  EXPECT_EQ(TARQ_read_command_file(sys(), nullptr, "run.cmd", 0, 1, 0), 0);
  EXPECT_EQ(settings().timelimit, 30);
  // Starts from a value other than 0, so that the 0 expected below must have been written by the
  // command.
  quit_ = 7;
  EXPECT_EQ(run(kQuit, {}), 0);
  EXPECT_EQ(quit_, 0);  // a resolved record never ends anything
}

// A second reset is accepted with status 0 and leaves the flag set, so repeating the command is no
// error.
TEST_F(RunCommands, ResetOwnershipHappensOnce) {
  EXPECT_EQ(run(1130, {}), 0);
  EXPECT_TRUE(sys()->ownership_reset);
  EXPECT_EQ(run(1130, {}), 0);
  EXPECT_TRUE(sys()->ownership_reset);
}

// No reservoir called "Upper" exists here either, yet the message is about cuts: that check comes
// before the name is looked up.
TEST_F(RunCommands, ExpandWindowNeedsCuts) {
  EXPECT_EQ(run(1026, {}, {"Upper"}), 3);
  EXPECT_EQ(pending_number(), 1211);
  EXPECT_EQ(pending_text(), "Must read cuts in order to use expand window command.\n");
}

TEST_F(RunCommands, ExpandWindowOpensTheNamedOrEveryBand) {
  // One cut group with nothing added to it is enough to get past the check for cuts.
  sys()->cut_groups.push_back(std::make_unique<cut_group>("Cuts"));
  // Creates a reservoir whose slack series starts at 0. Opening the band copies `max_vol` into it,
  // and the two reservoirs get different volumes, 9 and 5, so a mix-up between them would show.
  const auto reservoir = [&](const char* name, double max_vol) -> tarq_reservoir& {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys(), name)->object);
    r.max_vol = max_vol;
    r.upper_slack = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, 101, 2, false);
    return r;
  };
  tarq_reservoir& upper = reservoir("Upper", 9.0);
  tarq_reservoir& lower = reservoir("Lower", 5.0);
  EXPECT_EQ(run(1026, {}, {"Upper"}), 0);
  EXPECT_EQ(upper.upper_slack->get_value(1, 0), 9.0);
  EXPECT_EQ(lower.upper_slack->get_value(1, 0), 0.0);
  EXPECT_EQ(run(1026, {}, {"Nowhere"}), 3);
  EXPECT_EQ(pending_number(), 3236);
  EXPECT_EQ(pending_text(), "Read invalid Reservoir name Nowhere.\n");
  // `/all` needs no name. Lower, still at 0 after the command for Upper, now gets its own 5.
  EXPECT_EQ(run(1026, {kAll}, {}), 0);
  EXPECT_EQ(lower.upper_slack->get_value(1, 0), 5.0);
}

// Run and model commands that need their word: without it each used to
// do nothing and say nothing. Each is refused now, fails, and leaves the
// model as it was.
TEST_F(RunCommands, ModelCommandsMissingTheirWordAreRefused) {
  // Three different values, none of them 0, so that a run mode or count reset by a refused "read
  // model" would be noticed.
  settings().plant_code = 1;
  sys()->saved_plant_code = 2;
  sys()->iterations_done = 3;
  struct Case {
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {"read model", "Command 'read model': a file name is missing; nothing is read.\n"},
      {"ignore data", "Command 'ignore data': an object type is missing; nothing is ignored.\n"},
  };
  for (const Case& c : cases) {
    // The result is dropped on purpose: the call takes away messages already shown, so the
    // comparison below sees only what this line prints.
    shown(3535);
    EXPECT_FALSE(execute(c.line)) << c.line;
    EXPECT_EQ(shown(3535), std::vector<std::string>{c.text}) << c.line;
  }
  // "read model" without a file keeps the run mode and the count.
  EXPECT_EQ(settings().plant_code, 1);
  EXPECT_EQ(sys()->iterations_done, 3);
  EXPECT_TRUE(sys()->ignore_data_list.empty());
}

// "ignore data" takes four words: a fifth used to be dropped without a word,
// leaving an entry that skips more than the line names. It is refused as
// every word a command does not read is, and nothing is added.
TEST_F(RunCommands, IgnoreDataRefusesAFifthWord) {
  // The line counts as executed although it is refused, because 3338 is a warning; the missing
  // words in the test before make `execute` return false. Checking the empty list is therefore
  // what proves that nothing was added.
  EXPECT_TRUE(execute("ignore data RESERVOIR max_vol Lake Sea Extra"));
  EXPECT_TRUE(sys()->ignore_data_list.empty());
  EXPECT_EQ(shown(3338), std::vector<std::string>{
                             "Command 'ignore data': the word 'Extra' comes after the 4 words this command reads; "
                             "nothing changes.\n"});
  EXPECT_TRUE(execute("ignore data RESERVOIR max_vol Lake Sea"));
  ASSERT_EQ(sys()->ignore_data_list.size(), 1u);
  // The fourth word becomes the connected object's name.
  EXPECT_EQ(sys()->ignore_data_list[0]->connected_object_name, "Sea");
}

// "lose spill" is deprecated and changes nothing, but a name no object of
// the model has is refused: it used to pass without a word.
TEST_F(RunCommands, LoseSpillRefusesANameNoObjectHas) {
  ASSERT_GE(TarqAddObject(lib_, "reservoir", "Lake"), 0);
  EXPECT_TRUE(execute("lose spill Lake"));
  EXPECT_TRUE(shown(3535).empty());
  // One unknown word is enough to fail the line, even though "Lake" before it is a known object.
  EXPECT_FALSE(execute("lose spill Lake Lakke"));
  EXPECT_EQ(shown(3535),
            std::vector<std::string>{"Command 'lose spill': the word 'Lakke' names no object of the model; nothing changes.\n"});
  EXPECT_EQ(printed(1250).size(), 2u);  // the deprecation itself, each time
}

// Turns the silenced state off before each test. While it is on, "log file" does not take the
// given name as message log, so the tests that expect a new log name would fail.
class LogCommands : public SettingCommandTest {
 protected:
  LogCommands() { sys()->silent_log = false; }
};

// "log file" without a name used to switch the solver's log off without a
// word; it is refused now and keeps every log name. While the log is
// silenced a named log only stops the solver's.
TEST_F(LogCommands, LogFileWithoutNameIsRefusedAndWhileSilencedOnlyStopsTheSolverLog) {
  settings().solver_log_name = "cplex.log";
  // `/lp` makes no difference: without a name both forms fail with status 4.
  for (const std::vector<int32_t>& options : {std::vector<int32_t>{}, std::vector<int32_t>{kLp}}) {
    EXPECT_EQ(run(kLogFile, options), 4);
    EXPECT_EQ(printed(3535).back(), "Command 'log file': a file name is missing; the log names stay as they are.\n");
    EXPECT_EQ(settings().solver_log_name, "cplex.log");
  }
  EXPECT_FALSE(execute("log file"));
  EXPECT_EQ(settings().solver_log_name, "cplex.log");
  sys()->silent_log = true;
  // Status 0 although the name is not used: the solver log's name is emptied, the message log
  // keeps its own, and no file is created.
  EXPECT_EQ(run(kLogFile, {}, {"quiet.log"}), 0);
  EXPECT_EQ(settings().solver_log_name, "");
  EXPECT_NE(settings().tarq_log_name, "quiet.log");
  EXPECT_FALSE(std::filesystem::exists("quiet.log"));
}

// The options decide what the one name stands for. With `/lp` and `/lpmin` together it goes to the
// solver log, and the infeasible problem gets a fixed default name; `/lpmin` alone takes the name
// itself. With neither, it names the message log, whose file exists as soon as the command
// returns.
TEST_F(LogCommands, LogFileNamesTheSolverLogTheInfeasibleProblemOrTheMessageLog) {
  EXPECT_EQ(run(kLogFile, {kLp, kLpmin}, {"solver.txt"}), 0);
  EXPECT_EQ(settings().solver_log_name, "solver.txt");
  EXPECT_EQ(settings().minimal_infeasible_problem_file, "minimal_infeasible_problem.lp");
  EXPECT_EQ(run(kLogFile, {kLpmin}, {"small.lp"}), 0);
  EXPECT_EQ(settings().minimal_infeasible_problem_file, "small.lp");
  EXPECT_EQ(run(kLogFile, {}, {"run.log"}), 0);
  EXPECT_EQ(settings().tarq_log_name, "run.log");
  EXPECT_TRUE(std::filesystem::exists("run.log"));
  // Slot 1 and the log slot hold the same stream, so both write to the new file.
  EXPECT_EQ(sys()->output_channels.slots[1], sys()->output_channels.slots[kLogSlot]);
}

// `/off` brings back the plain name but leaves the XML file in place, with its header readable
// afterwards.
TEST_F(LogCommands, XmlLogOnThenOffLeavesThePlainLog) {
  EXPECT_EQ(run(kSetXmllog, {kOn}), 0);
  EXPECT_EQ(settings().tarq_xmllog, 1);
  EXPECT_EQ(settings().tarq_log_name, "tarq_log.xml");
  EXPECT_EQ(run(kSetXmllog, {kOff}), 0);
  EXPECT_EQ(settings().tarq_xmllog, 0);
  EXPECT_EQ(settings().tarq_log_name, "tarq.log");
  EXPECT_NE(tarq_test::read_file("tarq_log.xml").find("<?xml"), std::string::npos);
}

TEST_F(LogCommands, SilentRoutesTheQuietChannelsWithoutLeakingHandles) {
  // Counts the entries of `/proc/self/fd`, so it needs Linux. The directory iterator holds a
  // handle of its own while counting, but it does so in each count, and the comparisons are
  // unaffected.
  const auto open_handles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  EXPECT_EQ(run(kSetSilent, {kOn}), 0);
  // The baseline is taken after the first `/on`, since that one opens the run log. Four repeats
  // must not raise it, and `/off` must bring the count below it.
  const auto after_first = open_handles();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(run(kSetSilent, {kOn}), 0);
  EXPECT_EQ(open_handles(), after_first);
  const OutputChannels& channels = sys()->output_channels;
  ASSERT_NE(channels.run_log, nullptr);
  for (int slot : {0, 3, 5}) EXPECT_EQ(channels.slots[static_cast<std::size_t>(slot)], channels.run_log) << slot;
  EXPECT_TRUE(std::filesystem::exists("tarq_run.log"));
  EXPECT_EQ(run(kSetSilent, {kOff}), 0);
  for (int slot : {0, 3, 5}) EXPECT_EQ(channels.slots[static_cast<std::size_t>(slot)], stdout) << slot;
  EXPECT_EQ(channels.run_log, nullptr);
  EXPECT_LT(open_handles(), after_first);
}

TEST_F(LogCommands, SolverChoiceTakesTheFirstOptionInTestOrder) {
  struct Case {
    std::vector<int32_t> options;
    int kind;
  };
  // The order in which options are given does not matter: OSI listed before CPLEX still gives 4,
  // the CPLEX kind. The case order does matter: the empty one fails and expects 6 only because the
  // case before it left that value.
  for (const Case& c : {Case{{kGurobi, kOsi}, 5}, Case{{kOsi, kCplex}, 4}, Case{{kOsi}, 6}, Case{{}, 6}}) {
    EXPECT_EQ(run(kSetSolver, c.options), c.options.empty() ? 5 : 0);  // without a solver the command fails
    EXPECT_EQ(sys()->solver_kind, c.kind);
    TARQ_mess_flush(sys());
  }
}

// A solver log name chosen by the user survives the switch to OSI, but what the file held is
// cleared. Only the default "cplex.log" is replaced, by "osi.log", and that file is created at
// once.
TEST_F(LogCommands, OsiRenamesTheDefaultSolverLogAndEmptiesIt) {
  EXPECT_EQ(run(kLogFile, {kLp}, {"mylog.txt"}), 0);
  tarq_test::write_file("mylog.txt", "old solver output\n");
  EXPECT_EQ(run(kSetSolver, {kOsi}), 0);
  EXPECT_EQ(settings().solver_log_name, "mylog.txt");
  EXPECT_TRUE(std::filesystem::exists("mylog.txt"));
  EXPECT_EQ(tarq_test::read_file("mylog.txt"), "");
  settings().solver_log_name = "cplex.log";
  EXPECT_EQ(run(kSetSolver, {kOsi}), 0);
  EXPECT_EQ(settings().solver_log_name, "osi.log");
  EXPECT_TRUE(std::filesystem::exists("osi.log"));
}

}  // namespace
