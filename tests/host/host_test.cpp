// End-to-end runs of the command-line host "tarq": command lines and command
// files given as arguments run against a fresh handle, commands typed at the
// console with or without the prompt, its messages are printed, and the exit
// status tells whether a command or a command file failed.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

struct HostRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the host with the arguments (already quoted for the shell), with the
// environment settings given in front ("NAME=value ...").
HostRun run_host(const std::string& arguments, const std::string& environment = "") {
  HostRun run;
  const std::string command =
      (environment.empty() ? "" : environment + " ") + std::string(TARQ_HOST_PROGRAM) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the host with standard output and standard error both written into
// the file `capture` (`> capture 2>&1`), as a user keeps the log of a run;
// returns the exit status.
int run_host_into(const std::string& arguments, const std::string& capture) {
  const std::string command = std::string(TARQ_HOST_PROGRAM) + " " + arguments + " > " + capture + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The headers of the numbered messages in a text ("ERROR: 1420"), in order:
// every line that is one.
std::vector<std::string> message_headers(const std::string& text) {
  static const std::regex header("^(INFORMATION|DIAGNOSIS WARNING|WARNING|DIAGNOSIS ERROR|ERROR): [0-9]+$");
  std::vector<std::string> headers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, header)) headers.push_back(line);
  }
  return headers;
}

TEST(Host, RunsTheCommandLinesAndPrintsTheirMessages) {
  const HostRun run = run_host("'Set Mix_Cut_VV' 'set epsilon 2' 'send time'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Future deprecation: The command 'set mix_cut_vv' is deprecated"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Deprecation: The 'send time' command is deprecated"), std::string::npos) << run.output;
}

TEST(Host, WritesTheSmallExampleBack) {
  const HostRun run = run_host(std::string(TARQ_EXAMPLES_DIR) +
                               "/small_watercourse.yaml \"set mipgap 0.01\" \"print yaml watercourse_out.yaml\"");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
  const std::string written = tarq_test::read_file("watercourse_out.yaml");
  for (const char* part : {"Upper_spill", "connection_spill", "sale_price", "- set timelimit 60", "- set mipgap 0.01"}) {
    EXPECT_NE(written.find(part), std::string::npos) << part << " missing from\n" << written;
  }
}

// The README's command: the one-plant example optimised in three full and
// two incremental iterations, each printing its number, its objective
// summary and its largest unbalance, the last one 0; the results are
// written.
TEST(Host, RunsTheReadmeCommand) {
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  const std::string examples(TARQ_EXAMPLES_DIR);
  const HostRun run = run_host(examples + "/one_plant.yaml " + examples + "/one_plant.cmd");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
  const auto count = [&](const std::string& part) {
    int n = 0;
    for (size_t at = run.output.find(part); at != std::string::npos; at = run.output.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("INFORMATION: 1002\n"), 5);
  EXPECT_EQ(count("INFORMATION: 1011\n"), 5);
  EXPECT_EQ(count("INFORMATION: 1003\nFull description."), 3);
  EXPECT_EQ(count("INFORMATION: 1005\nIncremental description."), 2);
  EXPECT_EQ(count("INFORMATION: 1034\nObjective (including penalties) = -"), 5);
  EXPECT_EQ(count("INFORMATION: 1031\nMaximum unbalance "), 5);
  EXPECT_NE(run.output.rfind("Maximum unbalance       0.00 MW."), std::string::npos) << run.output;
  const std::string results = tarq_test::read_file("one_plant_results.yaml");
  for (const char* part : {"Plant_G1:", "Plant_G2:", "storage:", "production:", "sale:"}) {
    EXPECT_NE(results.find(part), std::string::npos) << part;
  }
}

// Every example with its command file, as the README shows it: the run
// ends with status 0 and prints no warning and no error, its data within
// its own limits.
TEST(Host, EveryExampleRunsQuietlyWithItsCommandFile) {
  const std::pair<const char*, const char*> runs[] = {
      {"one_plant.yaml", "one_plant.cmd"},
      {"one_plant.ascii", "one_plant.cmd"},
      {"cascade.yaml", "cascade.cmd"},
      {"cascade.yaml", "cascade_simulated.cmd"},
      {"pumped_storage.yaml", "pumped_storage.cmd"},
      {"reserves.yaml", "reserves.cmd"},
      {"power_system.yaml", "power_system.cmd"},
      {"scenarios.yaml", "scenarios.cmd"},
      {"bids.yaml", "bids.cmd"},
  };
  const std::string examples(TARQ_EXAMPLES_DIR);
  for (const auto& [model, commands] : runs) {
    SCOPED_TRACE(commands);
    tarq_test::TempDir elsewhere;
    tarq_test::ScopedCwd cwd{elsewhere.path()};
    const HostRun run = run_host(examples + "/" + model + " " + examples + "/" + commands);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& header : message_headers(run.output)) {
      EXPECT_TRUE(header.starts_with("INFORMATION")) << header << "\n" << run.output;
    }
  }
}

// Every example with its command file, the one-plant example in both
// formats, run by the host from another folder: three full and two
// incremental iterations, each reported, and the results written.
TEST(Host, RunsEveryExampleWithItsCommandFile) {
  struct Case {
    const char* model;
    const char* commands;
    const char* results;
  };
  const Case cases[] = {
      {"one_plant.yaml", "one_plant.cmd", "one_plant_results.yaml"},
      {"one_plant.ascii", "one_plant.cmd", "one_plant_results.yaml"},
      {"cascade.yaml", "cascade.cmd", "cascade_results.yaml"},
      {"pumped_storage.yaml", "pumped_storage.cmd", "pumped_storage_results.yaml"},
  };
  const std::string examples(TARQ_EXAMPLES_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    tarq_test::TempDir elsewhere;
    tarq_test::ScopedCwd cwd{elsewhere.path()};
    const HostRun run = run_host(examples + "/" + c.model + " " + examples + "/" + c.commands);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    int solves = 0;
    for (size_t at = run.output.find("INFORMATION: 1034\n"); at != std::string::npos;
         at = run.output.find("INFORMATION: 1034\n", at + 1)) {
      ++solves;
    }
    EXPECT_EQ(solves, 5);
    EXPECT_NE(tarq_test::read_file(c.results).find("storage:"), std::string::npos);
  }
}

// The solver plug-in is found beside the host from any working folder; a
// folder named by TARQ_BINARY_PATH is searched in its place.
TEST(Host, FindsTheSolverPluginBesideItselfUnlessTheEnvironmentNamesAFolder) {
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  const std::string model = std::string(TARQ_EXAMPLES_DIR) + "/small_watercourse.yaml \"start sim 1\"";
  const HostRun run = run_host(model);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("INFORMATION: 1034\nObjective (including penalties) = "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("3510"), std::string::npos) << run.output;

  std::filesystem::create_directory("no_plugin");
  const HostRun named = run_host(model, "TARQ_BINARY_PATH=" + (std::filesystem::current_path() / "no_plugin").string());
  EXPECT_NE(named.output.find("DIAGNOSIS ERROR: 3510\nSolver interface not found"), std::string::npos) << named.output;
}

// A market that sells dearer than it buys, without limits, would make an
// unbounded program: model testing names the market and its prices, the run
// fails before any solve, writes no results and the host exits 1.
TEST(Host, AnUnboundedProgramFailsTheRunAndTheHost) {
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  tarq_test::write_file("arbitrage.yaml",
                        "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-01 02:00:00\", timeunit: hour}\n"
                        "model:\n"
                        "  market:\n"
                        "    Spot: {sale_price: {\"2024-01-01 00:00:00\": 50}, buy_price: {\"2024-01-01 00:00:00\": 40}}\n");
  const HostRun run = run_host("arbitrage.yaml 'start sim 1' 'print yaml after.yaml'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("DIAGNOSIS ERROR: 3535\nmarket Spot sells without a limit (no max_sale) at 50 at 1/1 "
                            "00:00, above what it buys at without a limit (40): the program would buy and sell "
                            "without end.\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("INFORMATION: 1046"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("INFORMATION: 1017"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists("after.yaml"));
}

// A generator without turbine efficiency curves: model testing names the
// missing attribute (1239), the run fails on it with 3541 and the host
// exits 1.
TEST(Host, AGeneratorWithoutTurbineCurvesStopsTheRun) {
  const HostRun run = run_host(std::string(TARQ_FIXTURE_DIR) + "/e2e/generator_without_curves.yaml 'start sim 1'");
  EXPECT_EQ(run.status, 1) << run.output;
  const size_t missing =
      run.output.find("WARNING: 1239\nObject generator named Plant_G2 needs to define attribute(s): turb_eff_curves\n");
  const size_t stopped =
      run.output.find("DIAGNOSIS ERROR: 3535\nGenerator Plant_G2 has no turb_eff_curves; the run does not start\n");
  ASSERT_NE(missing, std::string::npos) << run.output;
  ASSERT_NE(stopped, std::string::npos) << run.output;
  EXPECT_LT(missing, stopped);
}

// A plant schedule its generators cannot meet, without schedule penalties:
// the solve fails (1420), the conflict is analysed (1070) and its rows named
// (1071), among them the schedule row; no results are written and the host
// exits 1.
TEST(Host, AnInfeasibleScheduleFailsTheRunAndNamesItsRow) {
  const HostRun run = run_host(std::string(TARQ_FIXTURE_DIR) + "/e2e/impossible_schedule.yaml 'start sim 1'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR: 1420\nCPLEX error. Code 3. "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("INFORMATION: 1070\nInfeasible CPLEX problem has been analyzed.\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\nPlant production schedule\ntime step: 5 (4/3 05:00)"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("INFORMATION: 1017"), std::string::npos) << run.output;
}

// One broken number in the example model, in either format: a numbered
// message naming the object, the attribute and the point when the model is
// read or tested; never an abort, never a plan.
TEST(Host, ABrokenNumberInAModelStopsTheRunWithItsPlace) {
  struct Case {
    const char* what;
    const char* model;  // example file name
    const char* good;   // the text replaced, once
    const char* bad;
    const char* message;
    const char* then = "";  // what follows the message's first part (after an LP column number)
  };
  const Case cases[] = {
      {"yaml sale price +inf", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25\n", "\"2024-03-04 03:00:00\": .inf\n",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute sale_price for market Spot: market Spot: the attribute "
       "sale_price can not take the value inf at time 20240304030000000; the value is not set.",
       " (line 55, column 7)\n"},
      {"yaml sale price -inf", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25\n", "\"2024-03-04 03:00:00\": -.inf\n",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute sale_price for market Spot: market Spot: the attribute "
       "sale_price can not take the value -inf at time 20240304030000000; the value is not set.",
       " (line 55, column 7)\n"},
      {"yaml buy price +inf", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25.1\n", "\"2024-03-04 03:00:00\": .inf\n",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute buy_price for market Spot: market Spot: the attribute "
       "buy_price can not take the value inf at time 20240304030000000; the value is not set.",
       " (line 104, column 7)\n"},
      {"yaml start cost -inf", "one_plant.yaml", "startcost_const: 200", "startcost_const: -.inf",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute startcost_const for generator Plant_G1: generator "
       "Plant_G1: the attribute startcost_const can not take the value -inf; the value is not set.",
       " (line 36, column 7)\n"},
      {"yaml lowest production -inf", "one_plant.yaml", "p_min: 10", "p_min: -.inf",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute p_min for generator Plant_G2: generator Plant_G2: the "
       "attribute p_min can not take the value -inf; the value is not set.",
       " (line 44, column 7)\n"},
      {"yaml efficiency NaN", "one_plant.yaml", "y: [97, 98]}", "y: [97, .nan]}",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute gen_eff_curve for generator Plant_G1: generator "
       "Plant_G1: the attribute gen_eff_curve can not take the value nan at point 2 (y); the value is not set.",
       " (line 38, column 7)\n"},
      {"yaml volume-head NaN", "one_plant.yaml", "y: [90, 100, 101]}", "y: [90, .nan, 101]}",
       "ERROR: 3541\nProgram aborted.\nUnable to set attribute vol_head for reservoir Lake: reservoir Lake: the "
       "attribute vol_head can not take the value nan at point 2 (y); the value is not set.",
       " (line 20, column 7)\n"},
       // A number no program can carry is named by model testing, not by the
       // solver's text of an LP column.
      {"yaml sale price 1e25", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25\n", "\"2024-03-04 03:00:00\": 1e25\n",
       "DIAGNOSIS ERROR: 3535\nmarket Spot: the attribute sale_price is ",
       "1e+25 at 4/3 03:00; a number of 1e20 or more is no value the program can carry.\n"},
      {"yaml sale price 1e308", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25\n", "\"2024-03-04 03:00:00\": 1e308\n",
       "DIAGNOSIS ERROR: 3535\nmarket Spot: the attribute sale_price is ",
       "1e+308 at 4/3 03:00; a number of 1e20 or more is no value the program can carry.\n"},
      {"yaml sale price -1e308", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25\n",
       "\"2024-03-04 03:00:00\": -1e308\n", "DIAGNOSIS ERROR: 3535\nmarket Spot: the attribute sale_price is ",
       "-1e+308 at 4/3 03:00; a number of 1e20 or more is no value the program can carry.\n"},
      {"yaml buy price not given", "one_plant.yaml", "\"2024-03-04 03:00:00\": 25.1\n",
       "\"2024-03-04 03:00:00\": .nan\n",
       "DIAGNOSIS ERROR: 3535\nmarket Spot: the attribute buy_price is not given at 4/3 03:00; a price is needed at "
       "every step of the run.\n"},
      {"ascii start cost -inf", "one_plant.ascii", "GENERATOR startcost_const Plant_G1\n200",
       "GENERATOR startcost_const Plant_G1\n-inf",
       "DIAGNOSIS ERROR: 3535\nFile: model.ascii, line 98\ngenerator Plant_G1: the attribute startcost_const can not "
       "take the value -inf; the value is not set.\n"},
      {"ascii lowest production inf", "one_plant.ascii", "GENERATOR p_min Plant_G2\n10", "GENERATOR p_min Plant_G2\ninf",
       "DIAGNOSIS ERROR: 3535\nFile: model.ascii, line 112\ngenerator Plant_G2: the attribute p_min can not take the "
       "value inf; the value is not set.\n"},
      {"ascii efficiency not given", "one_plant.ascii", "0  97\n20 98\n", "0  97\n20 NaN\n",
       "DIAGNOSIS ERROR: 3535\ngenerator Plant_G1: the attribute gen_eff_curve is not given at point 2 (y); every "
       "point of an efficiency curve needs a value.\n"},
      {"ascii sale price 1e25", "one_plant.ascii", "#time y_value\n20240304000000000 28\n",
       "#time y_value\n20240304000000000 1e25\n", "DIAGNOSIS ERROR: 3535\nmarket Spot: the attribute sale_price is ",
       "1e+25 at 4/3 00:00; a number of 1e20 or more is no value the program can carry.\n"},
  };
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  for (const Case& c : cases) {
    std::string text = tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/" + c.model);
    const size_t at = text.find(c.good);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.good).size(), c.bad);
    const std::string model = std::string("model") + std::filesystem::path(c.model).extension().string();
    tarq_test::write_file(model, text);
    std::filesystem::remove("after.yaml");
    const HostRun run = run_host(model + " 'start sim 1' 'print yaml after.yaml'");
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
    const size_t message = run.output.find(c.message);
    ASSERT_NE(message, std::string::npos) << c.what << "\n" << run.output;
    const size_t line_end = run.output.find('\n', message + std::string(c.message).size());
    const std::string through_line = run.output.substr(message, line_end + 1 - message);
    EXPECT_TRUE(through_line.ends_with(c.then)) << c.what << "\n" << through_line;
    EXPECT_EQ(run.output.find("INFORMATION: 1017"), std::string::npos) << c.what << ": a plan was made";
    EXPECT_FALSE(std::filesystem::exists("after.yaml")) << c.what;
  }
}

TEST(Host, StopsWithStatusOneAfterAFailingCommand) {
  const HostRun run = run_host("'bogus words' 'send time'");
  EXPECT_EQ(run.status, 1);
  // The exception of the command ends the run like an error of a command
  // file, on the screen and in the log.
  const std::string aborted = "ERROR: 3541\nProgram aborted.\nUnknown command(s): \"bogus words\" / \"bogus\"\n";
  EXPECT_NE(run.output.find(aborted), std::string::npos) << run.output;
  EXPECT_NE(tarq_test::read_file("tarq.log").find(aborted), std::string::npos) << tarq_test::read_file("tarq.log");
  EXPECT_EQ(run.output.find("send time"), std::string::npos) << "ran on after the failure";
}

TEST(Host, RunsCommandFilesThroughTheRunner) {
  tarq_test::write_file("first.cmd", "set timelimit 60\n# a comment\n<second.cmd\nsend time\n");
  tarq_test::write_file("second.cmd", "set mipgap 0.01 /absolute\npenalty flag /off /all\n");
  const HostRun run = run_host("first.cmd -logfile run.log 'set mix_cut_vv'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Read command file first.cmd \n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Command: set mipgap 0.01 /absolute\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Command: penalty flag /off /all\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Command: send time"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("a comment"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Future deprecation: The command 'set mix_cut_vv'"), std::string::npos) << run.output;
}

TEST(Host, RunsACommandFileWithoutWritingAFileOfItsOwn) {
  std::filesystem::create_directory("tmp");
  tarq_test::write_file("limit.cmd", "set timelimit 30\n");
  const HostRun run = run_host("limit.cmd", "TMPDIR=tmp");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Command: set timelimit 30\n"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::is_empty("tmp")) << "the host wrote into the temporary folder";
}

// A word a command cannot use is named on the console, not only in the log.
TEST(Host, BadWordsAreWarnedOnTheConsole) {
  const HostRun run = run_host("'set timelimit half' 'set reserve_activation_factor half /fcr_n /up'");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* warning :
       {"WARNING: 3338\nCommand 'set timelimit': the word 'half' is not a number; the setting keeps its value.\n",
        "WARNING: 3338\nCommand 'set reserve_activation_factor': the word 'half' is not a number; the settings keep "
        "their values.\n"}) {
    EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
  }
}

TEST(Host, CommandFileThatCannotBeOpenedFails) {
  const HostRun run = run_host("missing.cmd 'send time'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Command file missing.cmd not found\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("send time"), std::string::npos) << run.output;
  const HostRun long_name = run_host(std::string(300, 'x') + ".cmd");
  EXPECT_EQ(long_name.status, 1);
}

TEST(Host, ErrorInACommandFileEndsTheRun) {
  tarq_test::write_file("bad.cmd", "set timelimit 60\nset plant_min_prod_reserve_strategy\nsend time\n");
  const HostRun run = run_host("bad.cmd");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Program aborted.\nCommand decode failed set plant_min_prod_reserve_strategy: the option "
                            "/off or /spinning is missing error code 0\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Command: send time"), std::string::npos) << run.output;
}

TEST(Host, ConsolePromptsUnlessSilent) {
  tarq_test::write_file("typed.txt", "set timelimit 60\n");
  const HostRun prompted = run_host("-logfile run.log < typed.txt");
  EXPECT_EQ(prompted.status, 0) << prompted.output;
  EXPECT_NE(prompted.output.find("Enter : "), std::string::npos) << prompted.output;
  EXPECT_NE(prompted.output.find("Command: set timelimit 60\n"), std::string::npos) << prompted.output;
  const HostRun silent = run_host("-silent < typed.txt");
  EXPECT_EQ(silent.status, 0) << silent.output;
  EXPECT_EQ(silent.output.find("Enter : "), std::string::npos) << silent.output;
  EXPECT_NE(silent.output.find("Command: set timelimit 60\n"), std::string::npos) << silent.output;
}

TEST(Host, WithoutCommandsPrintsItsUsage) {
  const HostRun run = run_host("");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("Usage:"), std::string::npos);
}

TEST(Host, ReadsAYamlModelAndRefusesAMissingOne) {
  // A word beginning with '/' is an option, so the model is read from the
  // working folder.
  std::filesystem::copy_file(TARQ_FIXTURE_DIR "/small_model.yaml", "Small_Model.yaml");
  const HostRun run = run_host("'read yaml Small_Model.yaml' 'print yaml Copy.yaml'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
  const std::string copy = tarq_test::read_file("Copy.yaml");
  EXPECT_NE(copy.find("Station_G1"), std::string::npos) << copy;
  EXPECT_NE(copy.find("sale_price"), std::string::npos) << copy;
  EXPECT_NE(copy.find("- set timelimit 60"), std::string::npos) << "the document's commands ran:\n" << copy;

  const HostRun missing = run_host("'read yaml Missing.yaml' 'send time'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("ERROR: 3540\nCould not read the YAML file \"Missing.yaml\": it does not exist\n"),
            std::string::npos)
      << missing.output;
  EXPECT_EQ(missing.output.find("send time"), std::string::npos) << missing.output;
}

TEST(Host, RefusesAYamlModelThatIsADeviceOrAPipe) {
  // Read on, a device never ends and a pipe waits for a writer: both are
  // refused at once, as a model argument and through "read yaml".
  std::filesystem::create_symlink("/dev/zero", "zero.yaml");
  ASSERT_EQ(::mkfifo("pipe.yaml", 0600), 0);
  for (const char* arguments : {"zero.yaml 'send time'", "pipe.yaml 'send time'", "'read yaml zero.yaml' 'send time'",
                                "'read yaml pipe.yaml' 'send time'"}) {
    const HostRun run = run_host(arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_NE(run.output.find("ERROR: "), std::string::npos) << arguments << ": " << run.output;
    EXPECT_EQ(run.output.find("send time"), std::string::npos) << arguments << ": " << run.output;
  }
}

TEST(Host, ModelFilesByTheirEnding) {
  // A YAML model is loaded from any path, its commands included.
  std::filesystem::copy_file(TARQ_FIXTURE_DIR "/small_model.yaml", "model.yml");
  const HostRun yaml = run_host(std::filesystem::absolute("model.yml").string() + " 'print yaml copy.yaml'");
  EXPECT_EQ(yaml.status, 0) << yaml.output;
  EXPECT_NE(tarq_test::read_file("copy.yaml").find("Station_G1"), std::string::npos);

  const HostRun broken = run_host(std::string(TARQ_FIXTURE_DIR) + "/no_such_model.yaml 'send time'");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.output.find("send time"), std::string::npos) << broken.output;

  // An ASCII model is read by "read model"; an error of the model fails the run.
  const HostRun ascii = run_host(std::string(TARQ_FIXTURE_DIR) + "/ascii/m1.ascii 'print yaml m1.yaml'");
  EXPECT_EQ(ascii.status, 0) << ascii.output;
  EXPECT_NE(tarq_test::read_file("m1.yaml").find("P_G1"), std::string::npos);

  std::filesystem::copy_file(TARQ_FIXTURE_DIR "/ascii/bad.ascii", "bad.ascii");
  const HostRun bad = run_host("bad.ascii 'send time'");
  EXPECT_EQ(bad.status, 1);
  // Diagnosis errors go to the log, located in the model file.
  const std::string log = tarq_test::read_file("tarq.log");
  EXPECT_NE(log.find("File: bad.ascii, line 11\nRESERVOIR Lake2 has not been properly defined"), std::string::npos)
      << log;
  EXPECT_EQ(bad.output.find("send time"), std::string::npos) << bad.output;
}

TEST(Host, HelpPrintsTheUsageAndSucceeds) {
  for (const char* help : {"--help", "-h", "'send time' -h"}) {
    const HostRun run = run_host(help);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_EQ(run.output.rfind("Usage: tarq [options] argument ...\n", 0), 0u) << run.output;
    for (const char* part : {"-silent ", "-logfile NAME ", "model.yaml", "model.ascii", "file.cmd",
                             "\"command line\"", "console"}) {
      EXPECT_NE(run.output.find(part), std::string::npos) << part << " missing from\n" << run.output;
    }
    EXPECT_EQ(run.output.find("Deprecation"), std::string::npos) << "ran a command: " << run.output;
    EXPECT_EQ(run.output.find("stored for the library"), std::string::npos) << run.output;
  }
}

// Every option the host takes does what the usage says; any other is
// refused, also the words a front end of old stored for the library without
// any effect, and -logfile without its name.
TEST(Host, UnknownOptionIsRefusedWithTheUsage) {
  tarq_test::write_file("typed.txt", "send time\n");
  for (const char* options :
       {"-silnet < typed.txt", "--silent 'send time'", "'send time' -bogus", "-v < typed.txt", "-r 'send time'",
        "-xmllog 'send time'", "-newgate 'send time'", "-errabort 'send time'", "-calceff 'send time'",
        "-handlecrash 'send time'", "-y x 'send time'", "-doc x 'send time'", "-mess x 'send time'",
        "-json x 'send time'"}) {
    const HostRun run = run_host(options);
    EXPECT_EQ(run.status, 2) << options;
    EXPECT_EQ(run.output.rfind("tarq: unknown option -", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("Usage: tarq"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Enter : "), std::string::npos) << "prompted: " << run.output;
    EXPECT_EQ(run.output.find("Deprecation"), std::string::npos) << "ran a command: " << run.output;
  }
  // An option's value may look like anything but an option.
  EXPECT_EQ(run_host("-logfile run.log 'send time'").status, 0);
  for (const char* options : {"'send time' -logfile", "-logfile -silent 'send time'"}) {
    const HostRun run = run_host(options);
    EXPECT_EQ(run.status, 2) << options;
    EXPECT_EQ(run.output.rfind("tarq: option -logfile needs a value\nUsage: tarq", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("Deprecation"), std::string::npos) << "ran a command: " << run.output;
  }
}

TEST(Host, MistypedFileNameIsReportedAsMissing) {
  for (const char* name : {"typo.txt", "sub/commands", "./typo"}) {
    const HostRun run = run_host(std::string(name) + " 'send time'");
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.output.find(std::string("ERROR: File not found: ") + name + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Unknown command"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("send time"), std::string::npos) << run.output;
  }
}

// A "read yaml" that fails at the console says why with its numbered error
// and no "Program aborted.": the console goes on.
TEST(Host, ConsoleGoesOnAfterACommandFails) {
  tarq_test::write_file("typed.txt", "read yaml Missing.yaml\nsend time\n");
  const HostRun run = run_host("-silent < typed.txt");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR: 3540\nCould not read the YAML file"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Program aborted."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Deprecation: The 'send time' command is deprecated"), std::string::npos) << run.output;
}

TEST(Host, CommandFileLoopEndsAtOnce) {
  tarq_test::write_file("loop.cmd", "send time\n<loop.cmd\n");
  const HostRun run = run_host("loop.cmd");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Command file loop.cmd is already being read"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Program aborted.\nCommand file loop.cmd not found\n"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The small example with `edit` applied: every occurrence of `from` (which
// must occur) replaced by `to`.
std::string small_example_with(const std::string& from, const std::string& to) {
  std::string text = tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/small_watercourse.yaml");
  const size_t at = text.find(from);
  if (at == std::string::npos) return "";
  return text.replace(at, from.size(), to);
}

}  // namespace

// Every run that fails says why with a numbered error (kind 4 or 5) and
// fails the host: the solver's verdicts, a missing time axis or plug-in,
// model testing's errors and a solve-only run with nothing built to solve.
TEST(Host, EveryFailingRunPrintsANumberedErrorAndFailsTheHost) {
  struct Case {
    const char* name;
    std::string model;        // the model file's text; empty: the fixture named in `arguments`
    std::string arguments;
    std::string environment;
    std::string error;        // the numbered message with its text's start
  };
  const std::string no_plugin = "TARQ_BINARY_PATH=" + (std::filesystem::current_path() / "no_plugin").string();
  std::filesystem::create_directory("no_plugin");
  const std::string market_block = "  market:\n";
  const Case cases[] = {
      {"infeasible", "", std::string(TARQ_FIXTURE_DIR) + "/e2e/impossible_schedule.yaml 'start sim 1'", "",
       "ERROR: 1420\nCPLEX error. Code 3. "},
      {"unbounded",
       "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-01 02:00:00\", timeunit: hour}\n"
       "model:\n  market:\n    Spot: {sale_price: {\"2024-01-01 00:00:00\": 50}, buy_price: {\"2024-01-01 00:00:00\": 40}}\n",
       "'start sim 1'", "", "DIAGNOSIS ERROR: 3535\nmarket Spot sells without a limit"},
      {"time limit", small_example_with("  - set timelimit 60", "  - set timelimit 0"), "'start sim 1'", "",
       "ERROR: 1420\nCPLEX error. Code 11. Stopped due to a time limit."},
      {"no time axis",
       "model:\n  reservoir:\n    R: {max_vol: 10, lrl: 1, hrl: 10, vol_head: {ref: 0, x: [0, 10], y: [1, 10]}, "
       "start_head: 5}\n",
       "'start sim 1'", "", "ERROR: 1407\nNo time interval definition found."},
      {"no plug-in", small_example_with(market_block, market_block), "'start sim 1'", no_plugin,
       "DIAGNOSIS ERROR: 3510\nSolver interface not found"},
      {"model testing errors",
       small_example_with("      p_nom: 22\n",
                          "      p_nom: 22\n      gross_head_min: {\"2024-01-01 00:00:00\": 50}\n"
                          "      gross_head_max: {\"2024-01-01 00:00:00\": 40}\n"),
       "'start sim 1'", "", "ERROR: 1418\nModel testing gave 1 errors, 0 warnings."},
      {"solve only, nothing built",
       small_example_with(market_block, "  lp_model:\n    lp_model: {sim_mode: 2}\n" + market_block), "'start sim 1'",
       "", "DIAGNOSIS ERROR: 3535\nNothing to solve: no program has been built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string arguments = c.arguments;
    if (!c.model.empty()) {
      tarq_test::write_file("failing.yaml", c.model);
      arguments = "failing.yaml " + arguments;
    }
    const HostRun run = run_host(arguments + " 'send time'", c.environment);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("send time"), std::string::npos) << "ran on after the failure\n" << run.output;
  }
}

// A generator made a Pelton generator without needle combinations (type 8
// written as a number, or "pelton" with a count of 0) has no limits or
// curves to run on: model testing refuses it by name and the host fails
// with status 1, where the run used to crash (status 139).
TEST(Host, APeltonGeneratorWithoutNeedleCombinationsIsRefused) {
  struct Case {
    const char* line;  // the generator's old-format attributes line
    const char* generator;
  };
  for (const Case c : {Case{"GENERATOR attributes Plant 1\n1 8 1 50 10 50 0\n", "Plant_G1"},
                       Case{"GENERATOR attributes Plant 2\n2 pelton 1 0 0\n", "Plant_G2"}}) {
    SCOPED_TRACE(c.line);
    tarq_test::write_file("pelton.ascii",
                          tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.ascii") + "\n" + c.line);
    const HostRun run = run_host("pelton.ascii 'start sim 1' 'send time'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("DIAGNOSIS ERROR: 3535\nPlant Plant: generator ") + c.generator +
                              " is a Pelton generator (type 8) without needle combinations; it has no limits or "
                              "turbine curves to run on.\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ERROR: 1418\nModel testing gave 1 errors"), std::string::npos) << run.output;
  }
}

// Values a plan would take wrongly without a word, written in YAML as users
// write them: model testing names the object and the attribute (and the
// step), and the host stops with status 1 before any solve. A load point
// written .nan used to vanish from the balance, a negative loss factor let
// the line create power, and an inflow point .nan was planned as none.
TEST(Host, AbsurdValuesInAYamlModelStopTheRunNamingWhereTheyAre) {
  struct Case {
    const char* example;
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"power_system.yaml", "        \"2024-03-04 00:00:00\": 39.5\n",
       "        \"2024-03-04 00:00:00\": 39.5\n        \"2024-03-04 01:00:00\": .nan\n",
       "busbar South: the attribute load is not given at 4/3 01:00; a value is needed at every step of the run.\n"},
      {"power_system.yaml", "loss_factor_linear: 0.02", "loss_factor_linear: -0.02",
       "ac_line Ac: the attribute loss_factor_linear is -0.02; a loss factor must lie between 0 and 1 (below 0 the "
       "line would create power).\n"},
      {"one_plant.yaml", "inflow: {\"2024-03-04 00:00:00\": 30}",
       "inflow: {\"2024-03-04 00:00:00\": 30, \"2024-03-04 05:00:00\": .nan, \"2024-03-04 07:00:00\": 30}",
       "reservoir Lake: the attribute inflow is not given at 4/3 05:00; a value is needed at every step of the "
       "run.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string model = tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/" + c.example);
    const std::size_t at = model.find(c.from);
    ASSERT_NE(at, std::string::npos);
    model.replace(at, std::string(c.from).size(), c.to);
    tarq_test::write_file("absurd.yaml", model);
    const HostRun run = run_host("absurd.yaml 'start sim 1' 'send time'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("DIAGNOSIS ERROR: 3535\n") + c.error), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ERROR: 1418\nModel testing gave 1 errors, 0 warnings."), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("INFORMATION: 1034"), std::string::npos) << "solved\n" << run.output;
  }
}

// "test case" given on the host's command line prints its summary, as from
// a command file, and its errors fail the host.
TEST(Host, TestCaseOnTheCommandLinePrintsItsSummary) {
  tarq_test::write_file("heads.yaml", small_example_with("      p_nom: 22\n",
                                                         "      p_nom: 22\n      gross_head_min: {\"2024-01-01 00:00:00\": 50}\n"
                                                         "      gross_head_max: {\"2024-01-01 00:00:00\": 40}\n"));
  const HostRun run = run_host("heads.yaml 'test case'");
  EXPECT_EQ(run.status, 1) << run.output;
  // Each fault, the plant's summary and the summary of the test, in order.
  size_t at = 0;
  for (const char* part :
       {"DIAGNOSIS ERROR: 3535\nGENERATOR Station_G1: Maximum gross head limit is smaller than minimum gross head "
        "limit.\n",
        "DIAGNOSIS WARNING: 3205\nPlant Station: 1 errors 0 warnings.\n",
        "ERROR: 1418\nModel testing gave 1 errors, 0 warnings.\n"}) {
    at = run.output.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << " missing, or out of order, in\n" << run.output;
  }
}

// An absolute file name on a command line: a word that begins with '/' and
// holds a further '/' names a file, not an option; its case is kept.
TEST(Host, AnAbsoluteFileNameIsNoOption) {
  const std::string folder = std::filesystem::current_path().string();
  const HostRun run = run_host(std::string(TARQ_EXAMPLES_DIR) + "/small_watercourse.yaml 'print model " + folder +
                               "/Week.mps' 'start sim 1' 'print yaml " + folder + "/Plans.yaml'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(folder + "/Week.mps")) << run.output;
  EXPECT_TRUE(std::filesystem::exists(folder + "/Plans.yaml")) << run.output;
  // A mistyped option stays refused.
  const HostRun typo = run_host("'set code /fulll'");
  EXPECT_EQ(typo.status, 1) << typo.output;
  EXPECT_NE(typo.output.find("Unknown option"), std::string::npos) << typo.output;
}

// The one-plant example with a bid group and a bidding market: with one
// scenario the run goes on and the bid matrix is skipped, saying why on the
// console; with two scenarios of equal prices the plant's bids are written
// per hour over the prices; before a run the command fails.
TEST(Host, BidGroupsRunWithOneScenarioAndWriteMatricesWithTwo) {
  std::string model = tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.yaml");
  const auto insert = [&model](const std::string& before, const std::string& text) {
    model.insert(model.find(before), text);
  };
  insert("  market:\n", "  bid_group:\n    Bids: {}\n");
  insert("      sale_price:\n", "      bid_flag: {\"2024-03-04 00:00:00\": 1}\n");
  insert("  - {from: Lake, to: Plant}", "  - {from: Bids, to: Plant}\n");
  tarq_test::write_file("one_bid.yaml", model);
  HostRun run = run_host("one_bid.yaml 'start sim 1' 'print bid_matrix'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists("unreduced_group_Bids_bid_matrix.txt"));
  // The skipped command says why on the console.
  EXPECT_NE(run.output.find("DIAGNOSIS WARNING: 3331\nSkipping command print bid_matrix because: Bidding "
                            "functionality requires at least two price or inflow scenarios.\n"),
            std::string::npos)
      << run.output;

  insert("  bid_group:\n", "  scenario:\n    S1: {probability: {\"2024-03-04 00:00:00\": 0.5}}\n"
                           "    S2: {scenario_id: 2, probability: {\"2024-03-04 00:00:00\": 0.5}}\n");
  tarq_test::write_file("two_bid.yaml", model);
  run = run_host("two_bid.yaml 'start sim 1' 'print bid_matrix'");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string written = tarq_test::read_file("unreduced_group_Bids_bid_matrix.txt");
  EXPECT_EQ(written.rfind("t\\p\t25.000000\t26.000000\t", 0), 0u) << written;
  EXPECT_NE(written.find("\n47\t"), std::string::npos) << written;

  // Before a run there is no bid: the command fails and says why.
  std::filesystem::remove("unreduced_group_Bids_bid_matrix.txt");
  run = run_host("two_bid.yaml 'print bid_matrix'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("ERROR: 3541\nprint bid_matrix: there are no results to write; run an optimisation "
                            "first\n"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists("unreduced_group_Bids_bid_matrix.txt"));
}

// A slip of the user fails its command with a numbered message on the
// console that says what is wrong, and the host stops there with status 1.
TEST(Host, SlipsFailTheirCommandWithANumberedMessage) {
  struct Case {
    const char* what;
    const char* file;  // written before the run when not empty
    const char* content;
    const char* arguments;
    const char* message;  // from its header on, through its text
    int status;
  };
  const Case cases[] = {
      {"a count that is no number", "", "", "'start sim three'",
       "DIAGNOSIS ERROR: 3535\nCommand 'start sim': the word 'three' is not a number; the run does not start.\n", 1},
      // A count of no iterations, or below, ran one solve and passed.
      {"a count of 0", "", "", "'start sim 0'",
       "DIAGNOSIS ERROR: 3535\nCommand 'start sim': the word '0' is not above 0; the run does not start.\n", 1},
      {"a negative count", "", "", "'start sim -2'",
       "DIAGNOSIS ERROR: 3535\nCommand 'start sim': the word '-2' is not above 0; the run does not start.\n", 1},
      {"a missing model file", "", "", "missing.yaml",
       "ERROR: 3541\nProgram aborted.\nCould not read the YAML file \"missing.yaml\": it does not exist\n", 1},
      {"a value of the wrong type", "typed.yaml", "model:\n  reservoir:\n    R: {max_vol: ten}\n", "typed.yaml",
       "ERROR: 3541\nProgram aborted.\nYAML model issue: Parsing error, in value of \"max_vol\" under "
       "\"reservoir\"->\"R\" should contain a number\nFound : \"ten\" (line 3, column 9)\n",
       1},
      {"an unknown option in a command file", "options.cmd", "return simres x /generator\n", "options.cmd",
       "ERROR: 3541\nFile: options.cmd, line 1\nProgram aborted.\nUnknown option: \"generator\" for command: "
       "\"return simres\"\n",
       1},
      {"an unknown option on the command line", "", "", "'return simres x /generator'",
       "ERROR: 3541\nProgram aborted.\nUnknown option: \"generator\" for command: \"return simres\"\n", 1},
      {"a connection to a missing object", "connected.yaml",
       "model:\n  reservoir:\n    R1: {}\nconnections:\n  - {from: R1, to: Gx}\n", "connected.yaml",
       "ERROR: 3541\nProgram aborted.\nUnable to find the object named \"Gx\" to connect to (from \"R1\"). Please "
       "check its spelling. (line 5, column 5)\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.file != '\0') tarq_test::write_file(c.file, c.content);
    const HostRun run = run_host(std::string(c.arguments) + " 'send time'");
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("send time"), std::string::npos) << "ran on after the slip\n" << run.output;
  }
}

// The log of a failing run kept as users keep it (`> run.log 2>&1`) holds
// its lines in the order in which they were printed, information and
// warnings and errors alike, as the message log does: the model-testing
// warning in the middle of the run, the error at the end, none spliced into
// another line.
TEST(Host, ACapturedLogOfAFailingRunHoldsItsLinesInOrder) {
  tarq_test::write_file("high_start.yaml", small_example_with("start_head: 95", "start_head: 950"));
  const int status = run_host_into(
      "high_start.yaml 'start sim 2' 'print yaml after.yaml' 'start sim three' 'send time'", "run.log");
  EXPECT_EQ(status, 1);
  const std::string captured = tarq_test::read_file("run.log");
  const std::vector<std::string> headers = message_headers(captured);
  EXPECT_EQ(headers, message_headers(tarq_test::read_file("tarq.log"))) << captured;
  ASSERT_FALSE(headers.empty()) << captured;
  EXPECT_EQ(headers.front(), "INFORMATION: 1032") << captured;
  EXPECT_EQ(headers.back(), "DIAGNOSIS ERROR: 3535") << captured;
  EXPECT_TRUE(captured.ends_with(
      "DIAGNOSIS ERROR: 3535\nCommand 'start sim': the word 'three' is not a number; the run does not start.\n"))
      << captured;
  const size_t warned = captured.find("WARNING: 1206\nModel testing gave ");
  const size_t solved = captured.find("INFORMATION: 1034\n");
  ASSERT_NE(warned, std::string::npos) << captured;
  EXPECT_LT(warned, solved) << captured;
}

// A warning of model testing is shown on the console with its text, on
// standard error with the other warnings, not only counted there: a start
// level far above the reservoir's highest level is named before the run goes
// on, as it is when "test case" alone checks the model.
TEST(Host, ModelTestingWarningsReachTheConsole) {
  tarq_test::write_file("high_start.yaml", small_example_with("start_head: 95", "start_head: 950"));
  const std::string warning =
      "DIAGNOSIS WARNING: 3336\nRESERVOIR Upper: start level 950.000000 is above the highest level in the vol_head "
      "curve 101.000000, reservoir penalties will be used\nDIAGNOSIS WARNING: 3205\nReservoir Upper: 0 errors 1 "
      "warnings.\n";
  for (const char* command : {"'start sim 1'", "'test case'"}) {
    SCOPED_TRACE(command);
    const std::string arguments = std::string("high_start.yaml ") + command;
    const std::string host = std::string(TARQ_HOST_PROGRAM) + " " + arguments + " > out.txt 2> err.txt";
    const int status = std::system(host.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tarq_test::read_file("err.txt");
    const std::string errors = tarq_test::read_file("err.txt");
    const size_t shown = errors.find(warning);
    ASSERT_NE(shown, std::string::npos) << errors;
    EXPECT_EQ(tarq_test::read_file("out.txt").find("DIAGNOSIS WARNING"), std::string::npos);
    EXPECT_NE(tarq_test::read_file("tarq.log").find(warning), std::string::npos);
    const size_t counted = errors.find("WARNING: 1206\nModel testing gave 1 warnings.\n");
    ASSERT_NE(counted, std::string::npos) << errors;
    EXPECT_LT(shown, counted);
  }
}

// A log the host cannot open is the command line's fault: message 3267
// with the system's reason and status 2, before anything runs; an empty
// name is refused with the usage. The same name given by the model fails
// the model (status 1); a log on a full disk fails the run with message
// 3460 and its reason, the messages going on to the console. Never an
// abort.
TEST(Host, ALogThatCannotBeOpenedOrWrittenFailsWithItsReason) {
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  std::filesystem::create_directory("folder");
  const std::string long_name(5000, 'n');
  struct Case {
    std::string name;
    const char* reason;
  };
  const Case cases[] = {{"no_such_folder/run.log", "No such file or directory"},
                        {"folder", "Is a directory"},
                        {long_name, "File name too long"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const HostRun run = run_host("-logfile " + c.name + " 'send time'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output.rfind("ERROR: 3267\nOpening of log file " + c.name.substr(0, 900), 0), 0u) << run.output;
    EXPECT_NE(run.output.find(std::string("failed with error: ") + c.reason + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Deprecation"), std::string::npos) << "ran a command: " << run.output;
  }
  const HostRun empty = run_host("-logfile '' 'send time'");
  EXPECT_EQ(empty.status, 2) << empty.output;
  EXPECT_EQ(empty.output.rfind("tarq: option -logfile needs a value, not an empty word\nUsage: tarq", 0), 0u)
      << empty.output;

  tarq_test::write_file("logged.yaml",
                        "time:\n  starttime: \"2024-03-04 00:00:00\"\n  endtime: \"2024-03-04 02:00:00\"\n"
                        "  timeunit: hour\nmodel:\n  global_settings:\n    global_settings:\n"
                        "      tarq_log_name: no_such_folder/model.log\n");
  const HostRun by_model = run_host("logged.yaml 'send time'");
  EXPECT_EQ(by_model.status, 1) << by_model.output;
  EXPECT_NE(by_model.output.find("ERROR: 3267\nOpening of log file no_such_folder/model.log failed with error: "
                                 "No such file or directory\n"),
            std::string::npos)
      << by_model.output;

  std::filesystem::create_symlink("/dev/full", "full.log");
  const HostRun full = run_host("-logfile full.log 'send time'");
  EXPECT_EQ(full.status, 1) << full.output;
  EXPECT_NE(
      full.output.find("File full.log is locked for read and write file access.\nReason: No space left on device\n"),
      std::string::npos)
      << full.output;
  // The message that did not reach the log is on the console.
  EXPECT_NE(full.output.find("Deprecation: The 'send time' command is deprecated"), std::string::npos) << full.output;
}

// -logfile names the message log; the default log is not written.
TEST(Host, LogFileOptionNamesTheLog) {
  tarq_test::TempDir elsewhere;
  tarq_test::ScopedCwd cwd{elsewhere.path()};
  const HostRun run = run_host("-logfile my.log 'start sim three'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(tarq_test::read_file("my.log").find("DIAGNOSIS ERROR: 3535\nCommand 'start sim': the word 'three'"),
            std::string::npos)
      << tarq_test::read_file("my.log");
  EXPECT_FALSE(std::filesystem::exists("tarq.log"));
}

namespace {

// A missing model named with a thousand characters is reported, its name
// cut to the length of a message with a mark: the host never aborts on the
// length of what it reports.
TEST(Host, LongNamesAreReportedCut) {
  for (const size_t length : {960, 1000, 2900}) {
    const std::string name = std::string(length - 5, 'm') + ".yaml";
    const HostRun run = run_host("'" + name + "'");
    EXPECT_EQ(run.status, 1) << length;
    EXPECT_EQ(run.output.find("too long"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("...\n"), std::string::npos) << run.output;
    const HostRun command = run_host("'read model " + name + "'");
    EXPECT_EQ(command.status, 1) << length;
    EXPECT_EQ(command.output.find("too long"), std::string::npos) << command.output;
  }
}

// A command given after a command file is no line of that file: its
// messages name no file and line.
TEST(Host, MessagesNameTheCommandsOwnSource) {
  tarq_test::write_file("plain.cmd", "set timelimit 60\nsend time\n");
  const HostRun run = run_host("plain.cmd 'set timelimit half'");
  EXPECT_EQ(run.status, 0) << run.output;
  const size_t warning = run.output.find("WARNING: 3338\n");
  ASSERT_NE(warning, std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(warning + 14, 5), "Comma") << run.output;
  EXPECT_EQ(run.output.find("File: plain.cmd, line 2\nCommand 'set timelimit'"), std::string::npos) << run.output;
}

}  // namespace
