// The reservoir checks: the two repairs (tactical limits given half, inflow
// off its common scenario) and that a second test finds nothing to mend,
// which checks scenarios above 0 run, and the edges of the level-volume
// relation, overflow description, end value, start state and the inputs
// over past time windows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/sy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/junction/creek_intake.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "testing/waterways/reservoir_checks.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::reservoir_of;

using tarq_test::MalformedModel;
using Texts = std::vector<std::string>;

// Runs the reservoir's sub-driver; returns its status.
struct Checked {
  // 0 when nothing is found, 2 when there are warnings but no errors, 4 as soon as there is an
  // error.
  int status;
  int errors;
  int warnings;
};
// The scenario index s counts from 0, so s = 1 checks scenario 2. Both counts start at -1, which
// shows up in a test if the sub-driver does not set them.
Checked check(MalformedModel& m, ObjectRecord* record, int s = 0) {
  Checked c{0, -1, -1};
  c.status = TARQ_check_reservoir(&m.sys, record, s, c.errors, c.warnings);
  return c;
}

// ---- Repairs ----

TEST(ReservoirRepairs, AMaxTacticalCostAloneIsRemovedAndNotToldAgain) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  // A cost with no limit beside it is half a pair, and the check mends this by dropping the cost.
  up.tactical_cost_max = MalformedModel::constant(100.0);
  const Checked first = check(m, m.up);
  EXPECT_EQ(first.status, 2);
  EXPECT_EQ(first.warnings, 1);
  EXPECT_EQ(m.printed(3250), Texts{"Reservoir Up: Only max tactical cost or limit is given.\n"});
  EXPECT_EQ(up.tactical_cost_max, nullptr);

  // With the cost gone neither half is left, so the second run is clean. The model keeps printed
  // texts across runs, which is why a size of 1 proves that nothing was added.
  const Checked second = check(m, m.up);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.warnings, 0);
  EXPECT_EQ(m.printed(3250).size(), 1u);
}

// A level limit alone is told but kept; a volume limit alone goes with its
// (missing) cost.
TEST(ReservoirRepairs, ALoneLevelLimitStaysAndALoneVolumeLimitGoes) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  // The two sides are judged apart: the max side has a level limit without a cost, the min side a
  // volume limit without a cost. That makes two warnings, but just the min side loses its input.
  up.tactical_level_limit_max = MalformedModel::constant(98.0);
  up.tactical_limit_min = MalformedModel::constant(2.0);
  const Checked c = check(m, m.up);
  EXPECT_EQ(c.warnings, 2);
  EXPECT_EQ(m.printed(3250), Texts{"Reservoir Up: Only max tactical cost or limit is given.\n"});
  EXPECT_EQ(m.printed(3249), Texts{"Reservoir Up: Only min tactical cost or limit is given.\n"});
  EXPECT_NE(up.tactical_level_limit_max, nullptr);
  EXPECT_EQ(up.tactical_limit_min, nullptr);
}

TEST(ReservoirRepairs, PairedTacticalInputIsLeftAlone) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  up.tactical_cost_max = MalformedModel::constant(100.0);
  // A level limit completes the pair as well as a volume limit would, so the cost has its partner
  // and stays.
  up.tactical_level_limit_max = MalformedModel::constant(98.0);
  EXPECT_EQ(check(m, m.up).status, 0);
  EXPECT_NE(up.tactical_cost_max, nullptr);
}

// Two scenarios whose inflows differ at point 0 only; scenario 2 shares the
// decisions of scenario 1 everywhere.
struct TwoScenarioInflow {
  TwoScenarioInflow() {
    // Scenario 2 is asked for before scenarios[1] is used. The call numbers scenarios from 1,
    // while the vector and the columns of a time series count from 0.
    TARQ_get_scenario(&m.sys, 2);
    // The value is a scenario number, not an index: 1.0 makes scenario 2 follow scenario 1, and
    // 2.0 would make it follow itself.
    m.sys.scenarios[1]->common_scenario = MalformedModel::constant(1.0);
    std::vector<double> first(MalformedModel::kSteps + 1, 5.0);
    std::vector<double> second = first;
    // At point 0 scenario 2 has 7 against 5 in scenario 1; at the other points both have 5, so an
    // alignment has exactly one value to change.
    second[0] = 7.0;
    auto inflow = std::make_unique<TimeSeries>(2, 0, 0, MalformedModel::kStart, 4, 0, kInterpolateHoldPrevious, 108,
                                               MalformedModel::kSteps + 1, true);
    // The axis has kSteps steps and therefore kSteps + 1 points, which is why the loop includes
    // kSteps. Column 0 holds scenario 1 and column 1 scenario 2.
    for (int t = 0; t <= MalformedModel::kSteps; ++t) {
      inflow->set_offset(t, t);
      inflow->set_value(t, 0, first[static_cast<std::size_t>(t)]);
      inflow->set_value(t, 1, second[static_cast<std::size_t>(t)]);
    }
    reservoir_of(m.up).inflow = std::move(inflow);
  }
  MalformedModel m;
};

TEST(ReservoirRepairs, AnInflowOffItsCommonScenarioTakesItsValues) {
  TwoScenarioInflow model;
  MalformedModel& m = model.m;
  // The reference is taken before the check and read after it, so the test relies on the repair
  // writing into this series and not putting a new one in its place.
  const TimeSeries& inflow = *reservoir_of(m.up).inflow;
  const Checked first = check(m, m.up, 1);
  EXPECT_EQ(first.status, 2);
  EXPECT_EQ(first.warnings, 1);
  // The text counts steps and scenarios from 1: point 0 is told as step 1, and column 1 as
  // scenario 2.
  EXPECT_EQ(m.printed(3336), Texts{"TXY-values not equal to common scenario for reservoir " +
                                   reservoir_of(m.up).name +
                                   ", attribute inflow: 1 value set to the common scenario's, the first for time "
                                   "step 1, scenario 2.\n\n"});
  EXPECT_EQ(inflow.get_value(0, 1), 5.0);
  // The alignment goes one way: scenario 1 is the source and keeps its 5.
  EXPECT_EQ(inflow.get_value(0, 0), 5.0);

  const Checked second = check(m, m.up, 1);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(m.printed(3336).size(), 1u);
}

// A scenario that makes its own decisions keeps its inflow.
TEST(ReservoirRepairs, AScenarioOfItsOwnKeepsItsInflow) {
  TwoScenarioInflow model;
  MalformedModel& m = model.m;
  // Scenario 2 now names itself as its common scenario, so the difference of 7 against 5 is
  // allowed and no warning is due.
  m.sys.scenarios[1]->common_scenario = MalformedModel::constant(2.0);
  EXPECT_EQ(check(m, m.up, 1).status, 0);
  EXPECT_EQ(reservoir_of(m.up).inflow->get_value(0, 1), 7.0);
}

// The inflows of a creek intake and a river are aligned with the common
// scenario like the reservoir's (scenario 2 shares scenario 1's decisions,
// so it cannot take 7 m3/s where scenario 1 takes 5), each value changed
// one warning; a point given without a value, in either scenario, is
// refused naming the object, the attribute, the step and the scenario.
TEST(ReservoirRepairs, EveryInflowIsAlignedWithItsCommonScenarioAndMustBeGiven) {
  TwoScenarioInflow model;
  MalformedModel& m = model.m;
  ObjectRecord* creek = TARQ_creek_intake_create(m.sys, "C");
  auto& intake = *static_cast<tarq_creek_intake*>(creek->object);
  // The intake and the river each get their own copy of the series. Aligning these two therefore
  // leaves the 7 in the reservoir's series, which is tested below.
  intake.inflow = std::make_unique<TimeSeries>(*reservoir_of(m.up).inflow);
  m.sys.rivers.push_back(std::make_unique<tarq_river>("R"));
  tarq_river& river = *m.sys.rivers.back();
  river.inflow = std::make_unique<TimeSeries>(*reservoir_of(m.up).inflow);
  int errors = -1;
  int warnings = -1;
  EXPECT_EQ(TARQ_check_inflows(&m.sys, 1, errors, warnings), 2);
  EXPECT_EQ(errors, 0);
  // One warning for the intake and one for the river, each for the single differing value at point
  // 0.
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(intake.inflow->get_value(0, 1), 5.0);
  EXPECT_EQ(river.inflow->get_value(0, 1), 5.0);
  EXPECT_EQ(reservoir_of(m.up).inflow->get_value(0, 1), 7.0) << "the reservoir's own check aligns it";

  // Two forms of a value not given: 1e40 in the river's scenario 1 at step 4, and a NaN in the
  // intake's scenario 2 at step 6.
  river.inflow->set_value(4, 0, 1e40);
  intake.inflow->set_value(6, 1, std::nan(""));
  EXPECT_EQ(TARQ_check_inflows(&m.sys, 0, errors, warnings), 4);
  // Alignment comes before the test for missing values. The river's scenario 2 takes over the gap
  // of scenario 1 at step 4 and is refused too, while the intake's NaN at step 6 is replaced by
  // scenario 1's 5 and goes untold.
  EXPECT_EQ(TARQ_check_inflows(&m.sys, 1, errors, warnings), 4);
  EXPECT_EQ(m.printed(3535),
            (Texts{"river R: the attribute inflow is not given at 1/1 04:00 in scenario S1; a value is needed at "
                   "every step of the run.\n",
                   "river R: the attribute inflow is not given at 1/1 04:00 in scenario S2; a value is needed at "
                   "every step of the run.\n"}))
      << "the intake's NaN of scenario 2 at step 6 differs from scenario 1, which it takes";
  EXPECT_EQ(intake.inflow->get_value(6, 1), 5.0);
}

// ---- Scope ----

TEST(ReservoirScope, ScenarioOneRunsTheLevelTestAndTheFirstEightChecksOnly) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  // Four faults are planted: lrl above hrl, a negative inflow, a cost curve starting at 1 instead
  // of 0, and a start volume of 20 where the relation ends at 10. Scenario 2 should find the first
  // two, scenario 1 all four.
  up.lrl = 101.0;
  up.hrl = 100.0;
  up.inflow = MalformedModel::constant(-1.0);
  up.flood_volume_cost_curve = std::make_unique<XY>(std::vector<double>{1.0, 5.0}, std::vector<double>{0.0, 10.0},
                                                    101, -1);
  up.start_vol = 20.0;
  // Scenario 2 has to run first. Texts pile up in the model, so after a run of scenario 1 the list
  // for 3226 could no longer be empty.
  const Checked second = check(m, m.up, 1);
  EXPECT_EQ(m.printed(3418), Texts{"Reservoir Up: lrl = 101.00 is above hrl = 100.00.\n"});
  // The inflow is -1 at each step, yet the reservoir gets one warning, for the first of them.
  EXPECT_EQ(m.printed(3336), Texts{"RESERVOIR Up: inflow is negative for time step 0: -1.000000. Further warnings "
                                   "for negative inflow in this reservoir are skipped.\n"});
  EXPECT_TRUE(m.printed(3226).empty());
  EXPECT_EQ(second.errors, 1);
  EXPECT_EQ(second.warnings, 1);

  const Checked first = check(m, m.up, 0);
  EXPECT_EQ(m.printed(3226), Texts{"Reservoir Up:\nStart of flood_volume_cost_curve X-vector description = "
                                   "1.000000, should be 0.000000\n"});
  // The list for 3336 already holds the inflow text of both runs, so the start volume is looked up
  // at its end.
  EXPECT_EQ(m.printed(3336).back(), "RESERVOIR Up: start volume 20.000000 is above the highest volume in the vol_head "
                                    "curve 10.000000, reservoir penalties will be used\n");
  // The cost curve's finding counts as an error although printed as a
  // warning.
  EXPECT_EQ(first.errors, 2);
  // The negative inflow and the start volume; the two errors are the levels and the cost curve.
  EXPECT_EQ(first.warnings, 2);
  EXPECT_EQ(first.status, 4);
}

// ---- Level-volume relation and overflow description ----

TEST(ReservoirCurves, TheLevelVolumeRelationAtItsEdges) {
  // A row names one message number and the texts expected under it. Other messages that its curve
  // may cause are not looked at.
  struct Case {
    const char* tn;
    std::vector<double> volumes;
    std::vector<double> levels;
    double max_vol;
    int message;
    Texts texts;
  };
  // Up has lrl 90 and hrl 100. A max_vol that is 1e-6 off still passes and 2e-6 is told. In the
  // convexity row volume grows by 8 over the first 5 m; going on like that would give 16 at level
  // 100, and 10 - 16 is the -6 in the text. Value numbers count from 1.
  const Case cases[] = {
      {"starting at lrl", {0.0, 10.0}, {90.0, 100.0}, 10.0, 3228, {}},
      {"starting 0.01 above lrl", {0.0, 10.0}, {90.01, 100.0}, 10.0, 3228,
       {"Reservoir Up:\nStart of Volume/Head description = 90.010000, should be below 90.000000\n"}},
      {"max_vol 1e-6 off", {0.0, 10.0}, {90.0, 100.0}, 10.000001, 3336, {}},
      {"max_vol 2e-6 off", {0.0, 10.0}, {90.0, 100.0}, 10.000002, 3336,
       {"RESERVOIR Up: The volume at HRL is 10.000000 Mm3, which is different from the reservoir's max_vol of "
        "10.000002 Mm3\n"}},
      {"levels falling", {0.0, 5.0, 10.0}, {90.0, 89.0, 100.0}, 10.0, 3436,
       {"Reservoir Up: XY function Volume/Head, Y-vector not increasing.\nValue no 2\n"}},
      {"volume rising ever slower", {0.0, 8.0, 10.0}, {90.0, 95.0, 100.0}, 10.0, 3231,
       {"Reservoir Up: XY function Volume/Head, Value no 3 destroyes convexity.\nX-value off by -6.000000.\n"}},
      {"no points", {}, {}, 10.0, 3425, {"Reservoir Up: No volume/head description\n"}},
  };
  for (const Case& c : cases) {
    // Each row gets its own model, so texts of an earlier row cannot mix with the ones compared
    // here.
    MalformedModel m;
    tarq_reservoir& up = reservoir_of(m.up);
    up.vol_head = std::make_unique<XY>(c.volumes, c.levels, 101, 102);
    // The check compares max_vol with the curve's volume at HRL, so a row must set both together
    // or it would raise 3336 by accident.
    up.max_vol = c.max_vol;
    int errors = -1;
    int warnings = -1;
    TARQ_check_reservoir_vol_head(&m.sys, m.up, errors, warnings);
    EXPECT_EQ(m.printed(c.message), c.texts) << c.tn;
  }
}

// A relation without points is told once, and the checks that would read
// it (overflow over volume, start level) go on without it.
TEST(ReservoirCurves, ARelationWithoutPointsIsToldAndNotRead) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  // The relation exists but has no points, which is a different case from a null pointer: code
  // that tests just the pointer would go on to read a first or last point that is not there.
  up.vol_head = std::make_unique<XY>();
  up.flow_descr = std::make_unique<XY>(std::vector<double>{100.0, 101.0}, std::vector<double>{0.0, 50.0}, 102, 108);
  // A volume of 0 counts as not given, so the start level of 120 is the value that gets checked.
  up.start_vol = 0.0;
  up.start_head = 120.0;
  const Checked c = check(m, m.up);
  EXPECT_EQ(m.printed(3425), Texts{"Reservoir Up: No volume/head description\n"});
  // There is no curve to take a top level from; the 100 in the text equals the hrl of Up.
  EXPECT_EQ(m.printed(3336), Texts{"RESERVOIR Up: start level 120.000000 is above the highest level in the vol_head "
                                   "curve 100.000000, reservoir penalties will be used\n"});
  EXPECT_EQ(c.errors, 1);
  EXPECT_EQ(c.warnings, 1);
}

TEST(ReservoirCurves, TheOverflowDescriptionAtItsEdges) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  // The first level is 1e-9 above 100. That is enough for a warning, although both numbers print
  // as 100.000000. The seventh point goes one beyond the recommended six and gives the second
  // warning.
  up.flow_descr = std::make_unique<XY>(std::vector<double>{100.000000001, 101, 102, 103, 104, 105, 106},
                                       std::vector<double>{0, 10, 30, 60, 100, 150, 210}, 102, 108);
  int errors = -1;
  int warnings = -1;
  EXPECT_EQ(TARQ_check_reservoir_flow_descr(&m.sys, m.up, errors, warnings), 2);
  EXPECT_EQ(m.printed(3226), Texts{"Reservoir Up:\nStart of Head/Flow description = 100.000000, should be "
                                   "100.000000\n"});
  EXPECT_EQ(m.printed(3230), Texts{"Reservoir Up: Too many flow description points?\n7 points read. Max "
                                   "recommended: 6.\n"});
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(warnings, 2);
  // The top of the description lies above the top of the level-volume
  // relation.
  TARQ_check_reservoir_vol_head(&m.sys, m.up, errors, warnings);
  // This finding belongs to the check of the level-volume relation, so it needs the second call:
  // the relation ends at level 100, the overflow description at 106.
  EXPECT_EQ(m.printed(3451), Texts{"Reservoir Up:\nTop of Volume/Head description = 100.000000,\nshould be above top "
                                   "of Head/Flow description  106.000000\n"});
}

// ---- End value ----

TEST(ReservoirEndValue, TheFirstWaterValueCurveIsChecked) {
  MalformedModel m;
  tarq_reservoir& up = reservoir_of(m.up);
  up.water_value_input = std::make_unique<XYN>();
  // One curve with three faults, each a warning: it starts below volume 0, ends at 12 where the
  // reservoir's relation ends at 10, and its third water value is -3.
  up.water_value_input->add(
      std::make_unique<XY>(std::vector<double>{-1.0, 5.0, 12.0}, std::vector<double>{50.0, 20.0, -3.0}, 101, -1));
  int errors = -1;
  int warnings = -1;
  EXPECT_EQ(TARQ_check_water_value_input(&m.sys, m.up, errors, warnings), 2);
  EXPECT_EQ(m.printed(3227), Texts{"Reservoir Up:\nStart of Endpoint volume/value description = -1.000000, should "
                                   "be above 0.000000\n"});
  EXPECT_EQ(m.printed(3228), Texts{"Reservoir Up:\nStart of Endpoint volume/value description = 12.000000, should "
                                   "be below 10.000000\n"});
  EXPECT_EQ(m.printed(3336), Texts{"Reservoir Up has a non-positive input water value of -3.000000 for point 3.\n"});
  EXPECT_EQ(warnings, 3);

  // A set that is present but holds no curve is an error, so the status rises from 2 to 4.
  up.water_value_input = std::make_unique<XYN>();
  EXPECT_EQ(TARQ_check_water_value_input(&m.sys, m.up, errors, warnings), 4);
  EXPECT_EQ(m.printed(3535), Texts{"Reservoir Up does not have any points on the water_value_input curve.\n"});
}

// ---- Start state ----

TEST(ReservoirStartState, TheStartValueTheRunUsesIsChecked) {
  // A start of 0.0 stands for not given. When volume and level are both there, prefer_start_vol
  // picks the one that is checked.
  struct Case {
    const char* tn;
    double start_vol;
    double start_head;
    int prefer_start_vol;
    Texts information;
    Texts warnings;
  };
  // A reservoir that starts empty because its start was left out, or given
  // as no number or below 0, says so with a warning; one whose start says
  // empty is told so.
  const Case cases[] = {
      {"nothing given", 0.0, 0.0, 1, {},
       {"RESERVOIR Up: neither start_vol nor start_head is given; the reservoir is treated as empty at the start\n"}},
      {"a negative volume", -5.0, 0.0, 1, {},
       {"RESERVOIR Up: start_vol -5.000000 is below 0; the reservoir is treated as empty at the start\n"}},
      {"a negative volume and a level, volume preferred", -5.0, 100.0, 1, {},
       {"RESERVOIR Up: start_vol -5.000000 is below 0; the reservoir is treated as empty at the start\n"}},
      {"a volume not given (NaN)", 1e40, 0.0, 1, {},
       {"RESERVOIR Up: start_vol is not a number; the reservoir is treated as empty at the start\n"}},
      {"a volume not given (NaN) and a level", 1e40, 95.0, 1, {}, {}},
      {"a level not given (NaN)", 0.0, 1e40, 1, {},
       {"RESERVOIR Up: start_head is not a number; the reservoir is treated as empty at the start\n"}},
      {"a level below the datum, below lrl too", 0.0, -5.0, 1, {},
       {"RESERVOIR Up: start level -5.000000 is below lrl 90.000000, reservoir is treated as empty\n"}},
      {"both, level preferred", 50.0, 85.0, 0, {},
       {"RESERVOIR Up: start level 85.000000 is below lrl 90.000000, reservoir is treated as empty\n"}},
      {"both, volume preferred", 50.0, 85.0, 1, {},
       {"RESERVOIR Up: start volume 50.000000 is above the highest volume in the vol_head curve 10.000000, reservoir "
        "penalties will be used\n"}},
  };
  for (const Case& c : cases) {
    MalformedModel m;
    tarq_reservoir& up = reservoir_of(m.up);
    up.start_vol = c.start_vol;
    up.start_head = c.start_head;
    m.sys.settings->prefer_start_vol = c.prefer_start_vol;
    int warnings = -1;
    TARQ_check_initial_state(&m.sys, up, warnings);
    // The expected list is empty in each row, so this asserts that message 1086 is not printed.
    EXPECT_EQ(m.printed(1086), c.information) << c.tn;
    EXPECT_EQ(m.printed(3336), c.warnings) << c.tn;
    // Each text must be matched by exactly one counted warning.
    EXPECT_EQ(warnings, static_cast<int>(c.warnings.size())) << c.tn;
  }
}

// ---- Inputs over past time windows ----

// A model whose optimisation starts with its axis.
struct WindowModel {
  // Offset stamps and level histories are judged against the start of the optimisation, so it is
  // tied to the model's axis to keep the minutes in these tests simple.
  WindowModel() { m.sys.settings->start_time = MalformedModel::kStart; }
  tarq_reservoir& up() { return reservoir_of(m.up); }
  MalformedModel m;
};

// Curves of the given windows (minutes), one from each step on.
std::unique_ptr<XYT> windows(const tarq_sys& sys, const std::vector<std::vector<double>>& curves) {
  // The position of a curve in the list is also its step. The y-values are plain fillers of 1.0,
  // and an empty list of windows gives a curve without points.
  auto xyt = std::make_unique<XYT>();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::vector<double>& x = curves[i];
    xyt->add_at_step(&sys, std::make_unique<XY>(x, std::vector<double>(x.size(), 1.0), -1, -1),
                     static_cast<int>(i));
  }
  return xyt;
}

TEST(ReservoirWindows, TheDynamicLimitAgainstItsOffsets) {
  WindowModel w;
  // Three windows against the two offsets added below: the numbers of points must agree, and the
  // mismatch is an error.
  w.up().dynamic_level_limit = windows(w.m.sys, {{60.0, 120.0, 180.0}});
  w.up().dynamic_level_limit_offset = std::make_unique<SY>();
  w.up().dynamic_level_limit_offset->add("20260101000000000", 60.0);
  w.up().dynamic_level_limit_offset->add("20260101010000000", 120.0);
  // With a level history present, the warning about missing history stays away and warnings can be
  // expected to be 0.
  w.up().historical_level = MalformedModel::constant(95.0);
  w.up().historical_level->set_history({-120}, {95.0});
  int errors = -1;
  int warnings = -1;
  EXPECT_EQ(TARQ_check_dynamic_level_limit(&w.m.sys, w.up(), errors, warnings), 4);
  EXPECT_EQ(w.m.printed(3535), Texts{"RESERVOIR Up: XY curve number 1 in the XYT curve dynamic_level_limit has 3 "
                                     "points, but the accompanying offset SY has 2 points.\n"});
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 0);
}

TEST(ReservoirWindows, OffsetKeysMustBeTimeStampsFromTheStartOn) {
  WindowModel w;
  // Four windows for the four keys below, so that the numbers of points agree and the messages
  // come from the keys alone.
  w.up().dynamic_level_limit = windows(w.m.sys, {{60.0, 60.0, 60.0, 60.0}});
  // The reservoir owns the offsets; the reference is just a short name for adding to them.
  SY& offsets = *(w.up().dynamic_level_limit_offset = std::make_unique<SY>());
  // Each key is told for one fault, in the order of the points. The first is a valid stamp one day
  // before the start, the second has 20 digits where 17 are allowed, and the third is short enough
  // but has dashes.
  for (const char* key : {"20251231000000000", "20260101000000000000", "2026-01-01", ""}) offsets.add(key, 60.0);
  int errors = -1;
  int warnings = -1;
  TARQ_check_dynamic_level_limit(&w.m.sys, w.up(), errors, warnings);
  const std::string prefix = "RESERVOIR Up: The offset timestamp for point ";
  EXPECT_EQ(w.m.printed(3535),
            (Texts{prefix + "1 for dynamic_level_limit is before the start time of the optimzation: "
                            "20251231000000000. \n",
                   prefix + "2 for dynamic_level_limit is not a valid time string, it is longer than 17 characters: "
                            "20260101000000000000\n",
                   prefix + "3 for dynamic_level_limit is not a valid time string, it contains non-numeric "
                            "characters: 2026-01-01\n",
                   prefix + "4 for dynamic_level_limit is not a valid time string, it contains non-numeric "
                            "characters: \n"}));
  // No historical_level was set in this test, so the offsets bring this warning as well.
  EXPECT_EQ(w.m.printed(3336), Texts{"RESERVOIR Up: No historical reservoir level data provided for reservoir with "
                                     "dynamic level limit offset.\n"});
}

TEST(ReservoirWindows, RampingWindowsReachingBeyondTheLevelHistory) {
  WindowModel w;
  // The second curve, from step 1 on, has no points and is refused. The first is still used for
  // the longest window, 240.5 minutes, which the text shows as 240.
  w.up().limit_level_rolling_ramping_up = windows(w.m.sys, {{60.0, 240.5}, {}});
  int errors = -1;
  int warnings = -1;
  TARQ_check_level_ramping_curves(&w.m.sys, w.m.up, errors, warnings);
  EXPECT_EQ(w.m.printed(3535), Texts{"Reservoir Up: XY curve number 2 in the XYT curve "
                                         "limit_level_rolling_ramping_up is empty.\n"});
  EXPECT_EQ(w.m.printed(3336), Texts{"Reservoir Up: The historical_level input TXY attribute is not defined, but "
                                     "should be used when applying ramping constraints with the XYT curve "
                                     "limit_level_rolling_ramping_up.\n"});
  w.up().historical_level = MalformedModel::constant(95.0);
  // History offsets are minutes before the start, so the earliest, -120, sets how far back it
  // reaches. That is less than the 240 needed, and the warning changes from a missing history to
  // one that is too short.
  w.up().historical_level->set_history({-120, -60}, {95.0, 95.5});
  TARQ_check_level_ramping_curves(&w.m.sys, w.m.up, errors, warnings);
  EXPECT_EQ(w.m.printed(3336).back(), "Reservoir Up: The historical_level input TXY is defined 120 minutes in the "
                                      "past, but the longest ramping window is 240 minutes long for the XYT curve "
                                      "limit_level_rolling_ramping_up.\n");
}

TEST(ReservoirWindows, PeriodCurvesAgainstTheirOffsets) {
  WindowModel w;
  w.up().average_level_period_ramping_down = windows(w.m.sys, {{60.0, 90.0}});
  w.up().historical_level = MalformedModel::constant(95.0);
  // The history reaches back 120 minutes and the longest period is 90, so the missing offset is
  // the one thing left to warn about.
  w.up().historical_level->set_history({-120}, {95.0});
  int errors = -1;
  int warnings = -1;
  EXPECT_EQ(TARQ_check_level_ramping_curves(&w.m.sys, w.m.up, errors, warnings), 2);
  EXPECT_EQ(w.m.printed(3336), Texts{"Reservoir Up: No start time offset SY attribute is defined for the period "
                                     "ramping constraints in the XYT curve average_level_period_ramping_down. All "
                                     "periods are assumed to start at the optimization start.\n"});
  SY& offsets = *(w.up().average_level_period_ramping_down_offset = std::make_unique<SY>());
  // Point 1 agrees, 60 with 60. Point 2 has a period of 90 against an offset of 120 and is told
  // twice, as different and as shorter.
  offsets.add("20260101000000000", 60.0);
  offsets.add("20260101020000000", 120.0);
  EXPECT_EQ(TARQ_check_level_ramping_curves(&w.m.sys, w.m.up, errors, warnings), 4);
  EXPECT_EQ(w.m.printed(3535),
            (Texts{"Reservoir Up: The x-value of point number 2 in XY curve number 1 in the XYT curve "
                   "average_level_period_ramping_down does not match the y-value of the accompanying offset SY: 90 "
                   "120.\n",
                   "Reservoir Up: The period length of point number 2 in XY curve number 1 in the XYT curve "
                   "average_level_period_ramping_down is shorter than the accompanying offset SY: 90 120.000000.\n"}));
  // Both errors come from point 2; the warning of the first run is gone because the offsets are
  // now defined.
  EXPECT_EQ(errors, 2);
}

}  // namespace
