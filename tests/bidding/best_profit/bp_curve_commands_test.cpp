// The commands that compute and write best-profit curves, run through the
// command executor on the one-unit plant over six hourly steps: their step
// ranges and range errors, their options, when curves are computed, and
// what they return when a file cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/values/xyt.h"
#include "records/scenario.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/one_unit_bp_plant.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace bp_curve_commands_test {

constexpr int kPrintMcCurves = 1060;
constexpr int kPrintBpCurves = 1109;
constexpr int kCreateBpCurves = 1155;
constexpr int kDischarge = 109;
constexpr int kProduction = 117;
constexpr int kOperation = 266;
constexpr int kMcFormat = 293;
constexpr int kMarketRefMc = 318;
constexpr int kNoVerticalStep = 321;
constexpr int kCombUpload = 324;

class BpCurveCommands : public tarq_test::OneUnitBpPlant {
 protected:
  BpCurveCommands() : OneUnitBpPlant(6), cwd(folder.path()) {
    sys.results_valid = true;  // the plant's results stand for a solved run
  }

  int run(int id, std::vector<std::string> words, std::vector<int32_t> options = {}) {
    CommandRecord record(id, std::move(options), std::move(words));
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }
  std::string thrown(int id, std::vector<std::string> words, std::vector<int32_t> options = {}) {
    return tarq_test::thrown_text([&] { run(id, words, options); });
  }
  bool has_curve_at(int t) { return plant_p().best_profit_mc && plant_p().best_profit_mc->find_time_index(t); }
  bool exists(const std::string& name) { return std::filesystem::exists(folder.file(name)); }

  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd;
  int quit = 0;
};

// The start is checked before the end is read; nothing is set before the
// range is read.
TEST_F(BpCurveCommands, RangesThatCannotBeUsedThrow) {
  struct Case {
    int id;
    std::vector<std::string> words;
    const char* text;
  };
  const Case cases[] = {
      {kCreateBpCurves, {"-1", "x"}, "Start time for BP curve creation is negative: -1"},
      {kCreateBpCurves, {"5", "3"}, "End time 3 for BP curve creation is lower than start time 5"},
      {kPrintBpCurves, {"-2"}, "Start time for printing BP curves is negative: -2"},
      {kPrintBpCurves, {"4", "1"}, "End time 1 for printing BP curves is lower than start time 4"},
  };
  sys.settings->bp_mode = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(thrown(c.id, c.words, {kCombUpload, kNoVerticalStep}), c.text) << c.text;
  }
  EXPECT_EQ(sys.settings->bp_mode, 1);
  EXPECT_EQ(sys.settings->bp_no_vertical_step, 0);
  EXPECT_FALSE(sys.bp_curves_created);
}

// A step word that is no integer is refused with the command layer's
// warning: nothing is computed or written and no setting moves.
TEST_F(BpCurveCommands, StepWordsThatAreNoIntegersAreRefused) {
  struct Case {
    int id;
    std::vector<std::string> words;
    std::vector<int32_t> options;
  };
  const Case cases[] = {
      {kCreateBpCurves, {"half"}, {kCombUpload}},
      {kCreateBpCurves, {"0", "2.5"}, {kCombUpload}},
      {kPrintBpCurves, {"x", "0"}, {kCombUpload}},
      {kPrintBpCurves, {"0", "1e999", "bp.xml"}, {kMcFormat}},
      {kPrintMcCurves, {"mc.xml", "0", "nan"}, {}},
  };
  for (const Case& c : cases) {
    const size_t refused = printed(3338).size();
    EXPECT_EQ(run(c.id, c.words, c.options), 3) << c.words[0];
    EXPECT_EQ(printed(3338).size(), refused + 1) << c.words[0];
  }
  EXPECT_EQ(sys.settings->bp_mode, 0);
  EXPECT_FALSE(sys.bp_curves_created);
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);
  for (const char* name : {"bp.xml", "mc.xml", "mc_P.xml", "bp_P.xml"}) EXPECT_FALSE(exists(name)) << name;
}

// Words are hours: the steps from the one holding the first to the one
// holding the last + 1. One word sets both ends; none means 0 to 0; words
// may be written with a base.
TEST_F(BpCurveCommands, OneWordSetsBothEndsOfTheRange) {
  EXPECT_EQ(run(kCreateBpCurves, {"4"}), 0);
  EXPECT_TRUE(sys.bp_curves_created);
  EXPECT_EQ((std::vector<bool>{has_curve_at(0), has_curve_at(3), has_curve_at(4), has_curve_at(5)}),
            (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(run(kCreateBpCurves, {}), 0);
  EXPECT_TRUE(has_curve_at(0) && has_curve_at(1) && !has_curve_at(2));
  EXPECT_EQ(run(kCreateBpCurves, {"0x2", "2"}), 0);
  EXPECT_TRUE(has_curve_at(2) && has_curve_at(3));
}

// /comb_upload wins over /operation; /no_vertical_step is never set back.
TEST_F(BpCurveCommands, OptionsSetTheCurveSettings) {
  struct Case {
    std::vector<int32_t> options;
    int bp_mode;
  };
  const Case cases[] = {
      {{kOperation, kCombUpload, kNoVerticalStep}, 2},
      {{kOperation}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(kCreateBpCurves, {"0"}, c.options), 0);
    EXPECT_EQ(sys.settings->bp_mode, c.bp_mode);
    EXPECT_EQ(sys.settings->bp_no_vertical_step, 1);
  }
  EXPECT_EQ(sys.settings->bp_ref_mc_from_market, 0);
  EXPECT_EQ(sys.settings->bp_print_discharge, 0);
  EXPECT_EQ(g1().production_schedule, nullptr);
  ASSERT_EQ(run(kCreateBpCurves, {"0"}, {kMarketRefMc, kDischarge, kProduction}), 0);
  EXPECT_EQ(sys.settings->bp_ref_mc_from_market, 1);
  EXPECT_EQ(sys.settings->bp_print_discharge, 1);
  ASSERT_NE(g1().production_schedule, nullptr);
  EXPECT_EQ(g1().production_schedule->get_value(0, 0), 10.0);
}

// An efficiency curve of one point cannot be interpolated: the command
// throws, naming the curve, the generator and the count, and stores nothing.
TEST_F(BpCurveCommands, AnEfficiencyCurveOfOnePointLeavesNoCurves) {
  const XY turbine = g1().turb_eff_curves->curve(0);
  g1().turb_eff_curves->curve(0).set_xy({10.0}, {80.0});
  EXPECT_EQ(thrown(kCreateBpCurves, {"0"}), "A curve in turb_eff_curves on generator G1 has too few points (1)");
  EXPECT_FALSE(sys.bp_curves_created);
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);

  g1().turb_eff_curves->curve(0) = turbine;
  g1().gen_eff_curve = std::make_unique<XY>(std::vector<double>{10.0}, std::vector<double>{98.0}, 104, 103);
  EXPECT_EQ(thrown(kCreateBpCurves, {"0"}), "The gen_eff_curve on generator G1 has too few points (1)");
  EXPECT_FALSE(sys.bp_curves_created);
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);
}

// The first "print bp_curves" without "create bp_curves" warns, computes
// and writes; the second computes no more.
TEST_F(BpCurveCommands, PrintingComputesTheCurvesOnce) {
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0"}), 0);
  ASSERT_EQ(printed(1240).size(), 1u);
  EXPECT_NE(printed(1240)[0].find("Future deprecation: The command create bp_curves must be called to create the BP "
                                  "curves before they are printed in the future"),
            std::string::npos);
  EXPECT_TRUE(sys.bp_curves_created);
  EXPECT_NE(tarq_test::read_file(folder.file("bp_P.xml")).find("<price>36.000000</price>"), std::string::npos);
  EXPECT_TRUE(exists("mc_P.xml"));
  plant_p().best_profit_mc.reset();
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0"}), 0);
  EXPECT_EQ(printed(1240).size(), 1u);
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);
}

// "print mc_curves" takes the file name first; "print bp_curves" with
// /mc_format takes it after the range and writes no per-plant files. Both
// report a file they cannot write and return the kind of that message.
TEST_F(BpCurveCommands, McCurvesCommandsWriteTheFileOrReportIt) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<MCcurves>\n<Plant>\n";
  EXPECT_EQ(run(kPrintMcCurves, {"mc.xml", "0", "0"}), 0);
  EXPECT_EQ(tarq_test::read_file(folder.file("mc.xml")).rfind(head, 0), 0u);
  EXPECT_FALSE(sys.bp_curves_created);
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0", "bp.xml"}, {kMcFormat}), 0);
  EXPECT_EQ(tarq_test::read_file(folder.file("bp.xml")).rfind(head, 0), 0u);
  EXPECT_FALSE(exists("mc_P.xml") || exists("bp_P.xml"));
  std::filesystem::create_directory(folder.file("taken"));
  EXPECT_EQ(run(kPrintMcCurves, {"taken", "0", "0"}), 4);
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0", "taken"}, {kMcFormat}), 4);
  EXPECT_EQ(printed(3460).size(), 2u);
}

// Before any optimisation there are no results to draw curves from: every
// curve command is refused with message 3541 and writes nothing.
TEST_F(BpCurveCommands, CurveCommandsBeforeAnOptimisationAreRefused) {
  sys.results_valid = false;
  struct Case {
    int id;
    std::vector<std::string> words;
    std::vector<int32_t> options;
    const char* name;
  };
  const Case cases[] = {
      {kCreateBpCurves, {"0"}, {}, "create bp_curves"},
      {kPrintBpCurves, {"0", "0"}, {}, "print bp_curves"},
      {kPrintBpCurves, {"0", "0", "bp.xml"}, {kMcFormat}, "print bp_curves"},
      {kPrintMcCurves, {"mc.xml", "0", "0"}, {}, "print mc_curves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.id, c.words, c.options), 5);
    ASSERT_FALSE(printed(3541).empty());
    EXPECT_EQ(printed(3541).back(),
              std::string(c.name) + ": there are no results to write; run an optimisation first\n");
  }
  EXPECT_FALSE(sys.bp_curves_created);
  EXPECT_EQ(plant_p().best_profit_mc, nullptr);
  for (const char* name : {"bp.xml", "mc.xml", "mc_P.xml", "bp_P.xml"}) EXPECT_FALSE(exists(name)) << name;
}

// A solved model without plants has no curve file to write: "print
// bp_curves" is refused with 3541 and its reason instead of succeeding with
// no file.
class BpCurvesWithoutPlants : public tarq_test::ModelTesting {
 protected:
  BpCurvesWithoutPlants() { sys.results_valid = true; }
  tarq_test::TempDir folder;
  tarq_test::ScopedCwd cwd{folder.path()};
  int quit = 0;
};

TEST_F(BpCurvesWithoutPlants, PrintBpCurvesIsRefused) {
  CommandRecord record(kPrintBpCurves, {}, {"0", "0"});
  EXPECT_EQ(TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record), 5);
  ASSERT_FALSE(printed(3541).empty());
  EXPECT_EQ(printed(3541).back(), "print bp_curves: the model has no plants; nothing written\n");
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename(), "tarq.log");
  }
}

// The MCcurves file needs a name; without one the command says so.
TEST_F(BpCurveCommands, AnMcCurvesFileWithoutANameIsRefused) {
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0"}, {kMcFormat}), 5);
  EXPECT_EQ(run(kPrintMcCurves, {}), 5);
  EXPECT_EQ(printed(3541),
            (std::vector<std::string>{"print bp_curves /mc_format: the MCcurves file needs a file name\n",
                                      "print mc_curves: the MCcurves file needs a file name\n"}));
  EXPECT_TRUE(printed(3460).empty());
}

// A full disk fails the curve files: message 3460 and its kind.
TEST_F(BpCurveCommands, AFullDiskFailsTheCurveFiles) {
  std::filesystem::create_symlink("/dev/full", folder.file("bp_P.xml"));
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0"}), 4);
  EXPECT_TRUE(exists("mc_P.xml"));
  EXPECT_EQ(run(kPrintMcCurves, {"/dev/full", "0", "0"}), 4);
  EXPECT_EQ(printed(3460), (std::vector<std::string>{"File bp_P.xml is locked for read and write file access.\n",
                                                     "File /dev/full is locked for read and write file access.\n"}));
}

// With two scenarios each scenario's curves go to files of their own, each
// computed for its scenario: the stopped second scenario is not shown
// running. "create bp_curves" keeps one scenario's curves, the last's, and
// every scenario's reference production.
TEST_F(BpCurveCommands, EveryScenarioKeepsItsOwnCurveFiles) {
  sys.scenarios.push_back(std::make_unique<tarq_scenario>("S2", 2));
  sys.n_scenarios = static_cast<int>(sys.scenarios.size());
  ASSERT_EQ(sys.n_scenarios, 2);
  const std::vector<double> running(6, 10.0);
  const std::vector<double> stopped(6, 0.0);
  g1().production = tarq_test::scenario_series({running, stopped}, 104);
  g1().discharge = tarq_test::scenario_series({running, stopped}, 108);
  EXPECT_EQ(run(kCreateBpCurves, {"0"}, {kOperation}), 0);
  ASSERT_NE(plant_p().ref_prod, nullptr);
  EXPECT_EQ(plant_p().ref_prod->get_value(0, 0), 10.0);
  EXPECT_EQ(plant_p().ref_prod->get_value(0, 1), 0.0);
  // The files' curves are computed in the mode the kept ones were created
  // in; the print's own options set the mode after it, as with one scenario.
  EXPECT_EQ(run(kPrintBpCurves, {"0", "0"}), 0);
  EXPECT_EQ(sys.settings->bp_mode, 0);
  for (const char* name : {"mc_P_0001.xml", "mc_P_0002.xml", "bp_P_0001.xml", "bp_P_0002.xml"}) {
    EXPECT_TRUE(exists(name)) << name;
  }
  EXPECT_FALSE(exists("mc_P.xml") || exists("bp_P.xml"));
  EXPECT_NE(tarq_test::read_file(folder.file("bp_P_0001.xml")).find("<running>10.000000</running>"), std::string::npos);
  EXPECT_NE(tarq_test::read_file(folder.file("bp_P_0002.xml")).find("<running>0.000000</running>"), std::string::npos);
  EXPECT_EQ(run(kPrintMcCurves, {"mc.xml", "0", "0"}), 0);
  EXPECT_TRUE(exists("mc_0001.xml") && exists("mc_0002.xml") && !exists("mc.xml"));
}

}  // namespace bp_curve_commands_test
