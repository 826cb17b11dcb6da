// The river checks: the two repairs (delay weights rescaled, implicit factor
// clamped), then one river fault per row, each in a river between two
// reservoirs that otherwise passes.
#include "testing/waterways/river_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/river/river.h"
#include "records/scenario.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using Texts = std::vector<std::string>;

// Both vectors come in by value and are moved on into the XY, so the rows below can pass brace
// lists without a further copy.
std::unique_ptr<XY> curve(std::vector<double> x, std::vector<double> y) {
  return std::make_unique<XY>(std::move(x), std::move(y), -1, -1);
}
// Each XY is moved out of the list into the family, which keeps the order given. That order
// matters to the expected texts, since they count from 1: curve(0) is told as "curve 1".
std::unique_ptr<XYN> curves(std::vector<std::unique_ptr<XY>> members) {
  auto family = std::make_unique<XYN>();
  for (auto& member : members) family->add(std::move(member));
  return family;
}
// The list is filled by push_back because a brace list can only be copied from, and a unique_ptr
// cannot be copied.
std::unique_ptr<XYN> one_curve(std::vector<double> x, std::vector<double> y) {
  std::vector<std::unique_ptr<XY>> members;
  members.push_back(curve(std::move(x), std::move(y)));
  return curves(std::move(members));
}

// The tests change fields of r, or objects around it, then call check() and compare its result,
// the two counts and the texts printed under a message number. In these tests the result is 4 when
// an error was counted, 2 when there were only warnings and 0 when neither was found.
class RiverChecks : public tarq_test::ModelTesting {
 protected:
  // River R from reservoir Up (lrl 90, hrl 100) at 95 masl to reservoir Down.
  RiverChecks() {
    r = TARQ_river_create(&sys, "R");
    r->upstream_elevation = 95.0;
    r->upstream_reservoir = lake("Up", 90.0, 100.0);
    r->downstream_reservoir = lake("Down", 10.0, 20.0);
  }
  // The cast is unchecked, so it holds only for a record whose object is a reservoir, as is the
  // case for what reservoir() hands back here.
  tarq_reservoir* lake(const std::string& name, double lrl, double hrl) {
    return static_cast<tarq_reservoir*>(reservoir(name, lrl, hrl)->object);
  }
  // The counts tell about the latest call alone: a second check of a repaired river brings
  // warnings from 1 back to 0. The printed texts instead pile up over calls, so a test that checks
  // twice has to allow for the earlier ones.
  int check() { return TARQ_check_rivers(&sys, errors, warnings); }

  tarq_river* r = nullptr;
};

TEST_F(RiverChecks, DelayWeightsAreRescaledOnce) {
  // The weights break two rules at once. They sum to 0.9, which is a warning and gets repaired to
  // 0.5 / 0.9 = 0.555556 and 0.4 / 0.9 = 0.444444. The last one is not zero, which is an error and
  // is left alone, so the result is 4.
  r->time_delay_curve = one_curve({0.0, 1.0}, {0.5, 0.4});
  EXPECT_EQ(check(), 4);
  // This reference is read again after the second check, so the test relies on the curve being
  // rescaled in place and not replaced by a new one.
  const XY& weights = r->time_delay_curve->curve(0);
  EXPECT_NEAR(weights.y()[0], 0.555556, 1e-6);
  EXPECT_NEAR(weights.y()[1], 0.444444, 1e-6);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3336), (Texts{"RIVER R: The sum of the volume weights on the time_delay_curve, curve 1 must sum to "
                                  "1.0, but currently sum to 0.900000. The values will be rescaled.\n"}));
  // The text names 0.444444 and not the 0.4 that was put in, so the rescaling has to come before
  // the test of the last weight.
  const Texts last_weight{"RIVER R: The last y value 0.444444 on XY function number 1 in the time_delay_curve must be "
                          "zero.\n"};
  EXPECT_EQ(printed(3535), last_weight);
  // The second test has nothing left to rescale.
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(warnings, 0);
  // Still the one text of the first check. The result stays 4 because rescaling cannot turn the
  // last weight into zero.
  EXPECT_EQ(printed(3336).size(), 1u);
  EXPECT_NEAR(weights.y()[0], 0.555556, 1e-6);
  EXPECT_NEAR(weights.y()[1], 0.444444, 1e-6);
}

TEST_F(RiverChecks, DelayWeightsThatEndInZeroAndSumToOnePass) {
  // The third point is there only to end the curve in zero. The values are compared exactly below,
  // as a curve that already sums to 1 must not be touched.
  r->time_delay_curve = one_curve({0.0, 1.0, 2.0}, {0.6, 0.4, 0.0});
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(errors + warnings, 0);
  EXPECT_EQ(r->time_delay_curve->curve(0).y(), (std::vector<double>{0.6, 0.4, 0.0}));
}

// Weights summing to 0 cannot be rescaled and stay as they are.
TEST_F(RiverChecks, DelayWeightsSummingToZeroStay) {
  // Dividing by the sum would mean dividing by 0 here, so the weights must come out exactly as
  // they went in. The last weight, -0.5, is not zero, which is an error of its own and explains
  // the 4.
  r->time_delay_curve = one_curve({0.0, 1.0}, {0.5, -0.5});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3336), (Texts{"RIVER R: The sum of the volume weights on the time_delay_curve, curve 1 must sum to "
                                  "1.0, but currently sum to 0.000000. The values will be rescaled.\n"}));
  EXPECT_EQ(r->time_delay_curve->curve(0).y(), (std::vector<double>{0.5, -0.5}));
}

// Clamped into [0, 1] with a note that counts nothing.
TEST_F(RiverChecks, TheImplicitFactorIsClamped) {
  struct Case {
    double factor;
    double repaired;
    const char* text;
  };
  const Case cases[] = {
      {1.5, 1.0, "RIVER R: The implicit factor was 1.500000 but can not be above 1, value is set to 1.0.\n"},
      {-0.2, 0.0, "RIVER R: The implicit factor was -0.200000 but can not be negative, value is set to 0.0.\n"},
  };
  for (const Case& c : cases) {
    // Both cases print under 3336 in the same model. Without clearing, the second case would also
    // find the text of the first.
    TARQ_mess_find_type(&sys, 3336)->printed_texts.clear();
    r->implicit_factor = c.factor;
    EXPECT_EQ(check(), 0) << c.factor;
    EXPECT_EQ(errors + warnings, 0) << c.factor;
    EXPECT_EQ(r->implicit_factor, c.repaired) << c.factor;
    EXPECT_EQ(printed(3336), Texts{c.text}) << c.factor;
    // The factor now sits exactly on 0 or 1. Both limits are allowed values, so a second check
    // adds no text and the size stays 1.
    EXPECT_EQ(check(), 0) << c.factor;
    EXPECT_EQ(printed(3336).size(), 1u) << c.factor;
  }
}

TEST_F(RiverChecks, ARiverConnectedToNothing) {
  // Both ends have to go to get this text. A river that keeps its upstream reservoir does not draw
  // it, as the row without a reservoir below shows by counting no warnings.
  r->upstream_reservoir = nullptr;
  r->downstream_reservoir = nullptr;
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3336), (Texts{"RIVER R: There are no upstream or downstream connections to the river\n"}));
  EXPECT_TRUE(printed(3535).empty());
}

// An up_head_flow_curve curve without points is told, and neither its first
// nor its largest level is read.
TEST_F(RiverChecks, AnEmptyUpHeadFlowCurveIsToldNotRead) {
  std::vector<std::unique_ptr<XY>> members;
  // This curve is in order: it starts at the river's 95 masl and its top level of 99 stays below
  // the reservoir's hrl of 100. What is told therefore comes from the empty curve after it.
  members.push_back(curve({95.0, 99.0}, {0.0, 40.0}));
  members.push_back(std::make_unique<XY>());
  r->up_head_flow_curve = curves(std::move(members));
  // Two flow curves without a gate draw warnings, as one of the rows below shows. With this curve
  // in place the warnings can be expected to be 0.
  r->gate_opening_curve = curve({0.0, 1.0}, {0.0, 1.0});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3535), (Texts{"RIVER R: Less than two points on the XY function up_head_flow_curve.\n"}));
}

// One fault and all it should lead to. The texts cover a single message number, while the two
// counts cover the whole check, so a side effect printed under another number shows up only in the
// counts.
struct RiverRow {
  const char* tn;
  // Gets the model as well as the river, for faults that need a second river or scenario.
  std::function<void(tarq_river&, tarq_sys&)> make_fault;
  int message;
  Texts texts;
  int errors;
  int warnings;
};

// The result is dropped, as the call is made for its effect on the model.
void two_scenarios(tarq_sys& sys) { TARQ_get_scenario(&sys, 2); }

// The expected numbers follow from the points in each row. In the flow_cost_curve row the cost
// rises by 10 over the first step, so a convex curve must reach at least 20 at x = 2. It has 12,
// hence "off by -8". In the row that falls back, x goes from 2 to 1 and y stays at 2, and both are
// told at value 3, because x may repeat but y must rise.
std::vector<RiverRow> river_rows() {
  return {
      {"width_depth_curve of one point",
       [](tarq_river& r, tarq_sys&) { r.width_depth_curve = curve({1.0}, {1.0}); },
       3535,
       {"RIVER R: Less than two points on the XY function width_depth_curve.\n"},
       1,
       0},
      {"width_depth_curve falling back",
       [](tarq_river& r, tarq_sys&) { r.width_depth_curve = curve({0.0, 2.0, 1.0}, {1.0, 2.0, 2.0}); },
       3436,
       {"RIVER R: XY function width_depth_curve, X-vector not non-decreasing.\nValue no 3\n",
        "RIVER R: XY function width_depth_curve, Y-vector not increasing.\nValue no 3\n"},
       2,
       0},
      {"gate opening below the gate_opening_curve, nothing to open",
       [](tarq_river& r, tarq_sys&) {
         // The curve starts at opening 1.0 and the gate at 0.5, which gives the error. The warning
         // also counted is not among the 3535 texts, so the row holds it only as a number.
         r.gate_opening_curve = curve({1.0, 2.0}, {0.0, 1.0});
         r.initial_gate_opening = 0.5;
       },
       3535,
       {"RIVER R: The initial gate opening for the river is below the first point on the gate_opening_curve.\n"},
       1,
       1},
      {"past_upstream_flow without history",
       [](tarq_river& r, tarq_sys&) { r.past_upstream_flow = tarq_test::series({1.0}); },
       3535,
       {"RIVER R: No historical time values for the TXY past_upstream_flow.\n"},
       1,
       0},
      {"flow_cost_curve that is not convex",
       [](tarq_river& r, tarq_sys&) { r.flow_cost_curve = curve({0.0, 1.0, 2.0}, {0.0, 10.0, 12.0}); },
       3231,
       {"RIVER R: XY function flow_cost_curve, Value no 3 destroyes convexity.\nY-value off by -8.000000.\n"},
       0,
       1},
      {"peak_flow_cost_curve without points",
       [](tarq_river& r, tarq_sys&) { r.peak_flow_cost_curve = std::make_unique<XY>(); },
       3535,
       {"RIVER R: Less than one point on the XY function peak_flow_cost_curve.\n"},
       1,
       0},
      {"up_head_flow_curve above the reservoir, two curves without gate",
       [](tarq_river& r, tarq_sys&) {
         std::vector<std::unique_ptr<XY>> members;
         // The level 101 lies above the reservoir's 100. The text takes the highest level over
         // both curves, so the 99 of the second one does not hide it.
         members.push_back(curve({95.0, 101.0}, {0.0, 40.0}));
         members.push_back(curve({96.0, 99.0}, {0.0, 30.0}));
         r.up_head_flow_curve = curves(std::move(members));
       },
       3535,
       {"RIVER R: The vol_head curve of the upstream reservoir Up does not cover the entire range of the "
        "up_head_flow_curve (max levels of 100.000000 masl and 101.000000 masl).\n"},
       1,
       2},
      {"delta_head_ref_up_flow_curve without a reservoir below",
       [](tarq_river& r, tarq_sys&) {
         r.delta_head_ref_up_flow_curve = one_curve({0.0, 1.0}, {0.0, 5.0});
         // Up stays connected, so the river still has one connection and only the missing
         // reservoir below is told.
         r.downstream_reservoir = nullptr;
       },
       3535,
       {"RIVER R: The river must be connected to a downstream reservoir to use delta_head_ref_up/down_flow_curve.\n"},
       1,
       0},
      {"delay with delta_head_ref_down_flow_curve",
       [](tarq_river& r, tarq_sys&) {
         r.delta_head_ref_down_flow_curve = one_curve({0.0, 1.0}, {0.0, 5.0});
         // Down is still connected, so the curve itself is allowed and the delay is the only thing
         // wrong.
         r.time_delay_const = 2.0;
       },
       3535,
       {"RIVER R: It is not allowed to specify time delay for rivers that use delta_head_ref_up/down_flow_curve.\n"},
       1,
       0},
      {"time_delay_curve curves with different delays",
       [](tarq_river& r, tarq_sys&) {
         // Each curve sums to 1 and ends in zero, so the weight rules are met. Only the x values
         // of the second point differ, 1 against 2.
         std::vector<std::unique_ptr<XY>> members;
         members.push_back(curve({0.0, 1.0}, {1.0, 0.0}));
         members.push_back(curve({0.0, 2.0}, {1.0, 0.0}));
         r.time_delay_curve = curves(std::move(members));
       },
       3535,
       {"RIVER R: The X values of the XY functions in the time_delay_curve is not identical for point 2, curve 1: "
        "1.000000, curve 2: 2.000000\n"},
       1,
       0},
      {"negative inflow at the same 3 steps of two scenarios",
       [](tarq_river& r, tarq_sys& sys) {
         two_scenarios(sys);
         // Steps are counted once per scenario, even where they fall at the same time: 3 steps in
         // 2 scenarios make 6.
         r.inflow = tarq_test::scenario_series({{-1.0, -1.0, -1.0}, {-2.0, -2.0, -2.0}}, -1);
       },
       3336,
       {"RIVER R: There are 6 time steps with negative inflow.\n"},
       0,
       1},
      {"max_flow_const below min_flow",
       [](tarq_river& r, tarq_sys&) {
         r.min_flow = tarq_test::series({5.0, 5.0, 5.0});
         // The flag switches the minimum off at the middle step. The maximum of 4 is below 5 at
         // all three steps, but only the two with a flag of 1 count.
         r.min_flow_flag = tarq_test::series({1.0, 0.0, 1.0});
         r.max_flow_const = 4.0;
       },
       3535,
       {"RIVER R: There are 2 time steps where the input max_flow values are lower than the min_flow values.\n"},
       1,
       0},
      {"flow schedule with an up_head_flow_curve",
       [](tarq_river& r, tarq_sys&) {
         r.up_head_flow_curve = one_curve({95.0, 99.0}, {0.0, 40.0});
         // One step with a value is enough to make the schedule active.
         r.flow_schedule = tarq_test::series({kValueNotGiven, 3.0, kValueNotGiven});
       },
       3336,
       {"RIVER R: There exists an active flow schedule for the river, but the flow will be based on reservoir head "
        "and specified flow curves.\n"},
       0,
       1},
      {"a reservoir and a river below",
       [](tarq_river& r, tarq_sys& sys) { r.downstream_river = TARQ_river_create(&sys, "Next"); },
       3535,
       {"RIVER R: There are too many output connections for the river. Both reservoir Down and river Next are "
        "connected.\n"},
       1,
       1},  // river Next is connected to nothing
      {"elevation below the lrl above",
       [](tarq_river& r, tarq_sys&) { r.upstream_elevation = 80.0; },
       3535,
       {"RIVER R: Upstream river elevation of 80.00 masl is lower than the upstream reservoir lrl of 90.00 masl.\n"},
       1,
       0},
      {"gate_opening_schedule without curve",
       [](tarq_river& r, tarq_sys&) { r.gate_opening_schedule = tarq_test::series({0.5, 0.5, 0.5}); },
       3535,
       {"RIVER R: A gate_opening_schedule is defined, but there is no matching gate_opening_curve.\n"},
       1,
       0},
  };
}

TEST(RiverFaults, EachFaultIsTold) {
  for (const RiverRow& row : river_rows()) {
    // A plain TEST has no fixture, so each row builds a model of its own and no fault or text
    // carries over to the next. The using lines make protected members of the fixture reachable
    // from here. Only constructors run for an object made this way, as GoogleTest does not call
    // SetUp on it.
    class Model : public RiverChecks {
     public:
      // Pure virtual in testing::Test, so without this override m could not be created.
      void TestBody() override {}
      using RiverChecks::check;
      using RiverChecks::errors;
      using RiverChecks::printed;
      using RiverChecks::r;
      using RiverChecks::sys;
      using RiverChecks::warnings;
    } m;
    row.make_fault(*m.r, m.sys);
    // Each row expects at least one error or warning, so a result of 0 does not come up.
    EXPECT_EQ(m.check(), row.errors > 0 ? 4 : 2) << row.tn;
    EXPECT_EQ(m.printed(row.message), row.texts) << row.tn;
    EXPECT_EQ(m.errors, row.errors) << row.tn;
    EXPECT_EQ(m.warnings, row.warnings) << row.tn;
  }
}

}  // namespace
