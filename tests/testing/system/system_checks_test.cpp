// Checks of the scenario probabilities, the water-value cuts, the commitment
// history and minimum times, the ramping-step curves and restrictions, and
// the markets.
#include "testing/system/system_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "objects/cut/cut_groups.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "objects/market/markets.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/scenario.h"
#include "testing/model_test.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using tarq_test::ModelTesting;
using tarq_test::series;
using Texts = std::vector<std::string>;

// Forgets what the messages printed so far.
void forget(tarq_sys& sys, std::initializer_list<int> numbers) {
  // Texts pile up on the same sys from one check to the next, so a test that checks repeatedly
  // clears the numbers it will look at again. The counters and the input stay as they are.
  for (int number : numbers) TARQ_mess_find_type(&sys, number)->printed_texts.clear();
}

// ---- Scenario probabilities ----

TEST_F(ModelTesting, AScenarioWithoutProbabilityIsAnErrorAndWeighsZero) {
  TARQ_get_scenario(&sys, 2);
  sys.scenarios[0]->probability = series({1.0, 0.5, 1.0});
  // The count goes in as 3 and must come out as 5, so the check adds to it and does not reset it.
  // The two errors are the missing series of S2 and step 2: S2 adds 0, so steps 1 and 3 still
  // reach 1.0, but step 2 stops at 0.5.
  EXPECT_EQ(TARQ_check_scenario_probabilities(&sys, errors = 3), 4);
  EXPECT_EQ(errors, 5);
  EXPECT_EQ(printed(3535),
            (Texts{"Scenario S2 has no probability series.\n",
                   "The sum of the scenario probabilities sum up to 0.500000 at time step 2, they should sum up to 1\n"}));
}

TEST_F(ModelTesting, OneScenarioNeedsNoProbability) {
  TARQ_get_scenario(&sys, 1);
  EXPECT_EQ(TARQ_check_scenario_probabilities(&sys, errors = 0), 0);
  EXPECT_EQ(errors, 0);
}

// ---- Cuts ----

class CutChecks : public ModelTesting {
 protected:
  // The right-hand sides fix the shape the members are measured against: {3, 0} means two price
  // levels, with three cuts on the first and none on the second.
  cut_group& group(const std::string& name, std::vector<int> cuts_per_level) {
    cut_group& made = *TARQ_cut_group_create(&sys, name);
    made.rhs = coefficients(cuts_per_level);
    return made;
  }
  // An empty list still gives the reservoir a coefficient object, merely one without curves. A
  // test that wants no coefficients at all must reset water_value_input itself.
  tarq_reservoir& member(cut_group& group, const std::string& name, std::vector<int> cuts_per_level) {
    auto& lake = *static_cast<tarq_reservoir*>(reservoir(name)->object);
    lake.water_value_input = coefficients(cuts_per_level);
    join(group, lake);
    return lake;
  }
  // Fills in the group's list of reservoirs and nothing on the reservoir. An inflow series
  // differs: the tests enter it in the group's list and the group in its own list.
  static void join(cut_group& group, tarq_reservoir& lake) { group.reservoirs.push_back(&lake); }
  // One curve per price level with that many cuts.
  static std::unique_ptr<XYN> coefficients(const std::vector<int>& cuts_per_level) {
    auto curves = std::make_unique<XYN>();
    // The number of points stands for the number of cuts. The points get no values here, because
    // the expected messages depend on sizes alone.
    for (const int cuts : cuts_per_level) curves->add(std::make_unique<XY>(cuts, -1, -1));
    return curves;
  }
  int check() {
    // Both counts are zeroed first, so the numbers a test expects are those of this one call.
    // Printed texts are not cleared.
    errors = warnings = 0;
    return TARQ_check_cuts(&sys, errors, warnings);
  }
};

TEST_F(CutChecks, MembersMustMatchTheShapeOfTheRightHandSides) {
  // The six errors are: level 2 of the right-hand side is empty; Lake has 1 level against 2; Pond
  // has 3 against 2; Pond has 2 cuts against 0 on level 2; Dry has no coefficients; Inflow has 2
  // cuts against 3 on level 1. Pond's third level has no counterpart, so its cuts are not
  // compared, and level 2 of Inflow matches with 0 against 0.
  cut_group& a = group("A", {3, 0});
  member(a, "Lake", {3});
  member(a, "Pond", {3, 2, 2});
  tarq_reservoir& dry = member(a, "Dry", {});
  dry.water_value_input.reset();
  cut_inflow_series& inflow = *TARQ_cut_inflow_series_create(&sys, "Inflow");
  inflow.cut_coeffs = coefficients({2, 0});
  a.inflow_series.push_back(&inflow);
  inflow.groups.push_back(&a);
  // Without a connected reservoir the series would add a warning, and the test expects none.
  inflow.reservoirs.push_back(&dry);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 6);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3535),
            (Texts{"The rhs for cut group A is empty for price level 2.\n",
                   "The number of price levels (1) specified in the cut coefficients for reservoir Lake is different "
                   "from the number of price levels (2) in the rhs of the connected cut group A.\n",
                   "The number of price levels (3) specified in the cut coefficients for reservoir Pond is different "
                   "from the number of price levels (2) in the rhs of the connected cut group A.\n",
                   "The number of cut coefficients (2) for price level 2 on reservoir Pond does not match the number "
                   "of cuts (0) on the rhs for the connected cut group A.\n",
                   "No cut coefficients exist for reservoir Dry connected to cut group A.\n",
                   "The number of cut coefficients (2) for price level 1 on cut inflow series Inflow does not match "
                   "the number of cuts (3) on the rhs for the connected cut group A.\n"}));
}

// A group without right-hand sides is told so and nothing more; an error in
// one group and a warning in the next give 4.
TEST_F(CutChecks, AGroupWithoutRhsGetsOnlyThatMessage) {
  cut_group& a = group("A", {});
  a.rhs.reset();
  // Two levels would clash with most right-hand sides, but with none to compare against, the
  // member gets no message.
  member(a, "Lake", {1, 1});
  // B has its right-hand side but no reservoirs, which is a warning. It also shows that the check
  // goes on to the next group after the error in A.
  group("B", {2});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3535), (Texts{"Cut group A does not have a specified rhs.\n"}));
  EXPECT_EQ(printed(3336), (Texts{"Cut group B does not have any connected reservoirs.\n"}));
}

// Three groups make the pairs A-B, A-C and B-C, hence three errors for one reservoir. The shapes
// agree everywhere, one level with one cut, so nothing else is counted.
TEST_F(CutChecks, AReservoirInThreeGroupsIsToldForEachPair) {
  cut_group& a = group("A", {1});
  cut_group& b = group("B", {1});
  cut_group& c = group("C", {1});
  tarq_reservoir& lake = member(a, "Lake", {1});
  join(b, lake);
  join(c, lake);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(printed(3535), (Texts{"Reservoir Lake is connected to multiple cut groups: A and B.\n",
                                  "Reservoir Lake is connected to multiple cut groups: A and C.\n",
                                  "Reservoir Lake is connected to multiple cut groups: B and C.\n"}));
}

TEST_F(CutChecks, InflowSeriesInTwoGroupsOrWithoutConnections) {
  cut_group& a = group("A", {1});
  cut_group& b = group("B", {1});
  member(a, "Lake", {1});
  member(b, "Pond", {1});
  cut_inflow_series& shared = *TARQ_cut_inflow_series_create(&sys, "Shared");
  shared.cut_coeffs = coefficients({1});
  // The link is kept on both sides, so both lists are filled for A and for B.
  for (cut_group* g : {&a, &b}) {
    g->inflow_series.push_back(&shared);
    shared.groups.push_back(g);
  }
  // Loose has neither groups nor reservoirs and gives two warnings; Shared lacks only reservoirs
  // and gives the third. Having no coefficients costs Loose no error here, as it belongs to no
  // group.
  TARQ_cut_inflow_series_create(&sys, "Loose");
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(printed(3336), (Texts{"Cut inflow series Shared is not connected to any reservoirs.\n",
                                  "Cut inflow series Loose is not connected to any cut groups.\n",
                                  "Cut inflow series Loose is not connected to any reservoirs.\n"}));
  EXPECT_EQ(printed(3535), (Texts{"Inflow series Shared is connected to multiple cut groups: A and B.\n"}));
}

// ---- Commitment history ----

class CommitmentHistory : public ModelTesting {
 protected:
  CommitmentHistory() {
    // Steps of 60 minutes over 24 hours: the times in these tests are minutes, measured against
    // multiples of 60 and a horizon of 1440.
    sys.time_resolution = tarq_test::hourly_axis(24);
    station = plant("P");
    g = &usable_generator(station, "G1");
  }
  int check() { return TARQ_check_commitment_history(&sys, plant_of(station), errors, warnings); }

  ObjectRecord* station = nullptr;
  // These hide the counters inherited from the fixture. They start at -1 and check() does not
  // reset them, so the expected counts hold only if the commitment check sets them itself, unlike
  // the scenario check, which adds to what it is given.
  int errors = -1;
  int warnings = -1;
  tarq_generator* g = nullptr;
};

TEST_F(CommitmentHistory, UnitTimesAgainstTheStepAndTheHorizon) {
  struct Case {
    const char* tn;
    int min_uptime;
    int message;  // 0: nothing
    const char* text;
  };
  // Each value sets off at most one message. 120 is two whole steps; 90 is one and a half; 1500 is
  // 25 whole steps, so it is too long for the 24-step horizon but needs no rounding; -60 is a
  // multiple of 60, so it is told as negative and not as uneven.
  const Case cases[] = {
      {"whole hours", 120, 0, ""},
      {"an hour and a half", 90, 1243,
       "Minimum up-time values for generator 1 at plant P that are not divisible by the time resolution have been "
       "rounded up\n"},
      {"longer than the horizon", 1500, 1245,
       "Minimum up-time for generator 1 at plant P is longer than the optimization period\n"},
      {"negative", -60, 1244, "Negative input for minimum up-time for generator 1 at plant P has been set to zero\n"},
  };
  for (const Case& c : cases) {
    forget(sys, {1243, 1244, 1245});
    g->min_uptime = c.min_uptime;
    EXPECT_EQ(check(), c.message == 0 ? 0 : 3) << c.tn;
    EXPECT_EQ(warnings, c.message == 0 ? 0 : 1) << c.tn;
    EXPECT_EQ(errors, 0) << c.tn;
    // All three numbers are looked at in every case, so a message that appears beside the expected
    // one fails the test too.
    for (int number : {1243, 1244, 1245}) {
      EXPECT_EQ(printed(number), number == c.message ? Texts{c.text} : Texts{}) << c.tn;
    }
    // The texts speak of rounding up and setting to zero, but the input value itself must be
    // unchanged after the check.
    EXPECT_EQ(g->min_uptime, c.min_uptime) << c.tn;
  }
}

TEST_F(CommitmentHistory, PlantTimesAndHistory) {
  tarq_plant& p = plant_of(station);
  // Three separate warnings are provoked: 30 is half a step, 1500 exceeds the 1440 minutes of the
  // horizon while being 25 whole steps, and the history below holds -5.0.
  p.min_uptime = 30;
  p.min_downtime = 1500;
  p.historical_production = series({0.0});
  p.historical_production->set_history({-120, -60}, {-5.0, 10.0});
  EXPECT_EQ(check(), 3);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(printed(1251), (Texts{"Minimum up-time values at plant P that are not divisible by the time resolution "
                                  "have been rounded up\n"}));
  EXPECT_EQ(printed(1253), (Texts{"Minimum down-time at plant P is longer than the optimization period\n"}));
  EXPECT_EQ(printed(1252), (Texts{"Negative input for historical production at plant P has been set to zero\n"}));
}

// The time in the present state runs back from the last history value over
// the values of the same state; here it started 90 minutes before the
// start, which is no whole number of steps.
TEST_F(CommitmentHistory, TimeSpentInTheStateBeforeTheStart) {
  g->min_downtime = 60;
  g->historical_production = series({0.0});
  g->historical_production->set_history({-300, -90, -30}, {0.0, 20.0, 25.0});
  EXPECT_EQ(check(), 3);
  EXPECT_EQ(printed(1243), (Texts{"Time spent in state before start of optimization period values for generator 1 at "
                                  "plant P that are not divisible by the time resolution have been rounded up\n"}));
  forget(sys, {1243});
  // The state now starts at -120, two whole steps before the start. The point at -30 is not on a
  // step boundary either, but the value merely changes from 20 to 25 there, so the state goes on
  // and nothing is told.
  g->historical_production->set_history({-300, -120, -30}, {0.0, 20.0, 25.0});
  EXPECT_EQ(check(), 0);
}

TEST_F(CommitmentHistory, PumpsAreCheckedLikeGenerators) {
  tarq_pump& unit = pump(station, "P1");
  // The messages name a unit by its number and not by its name, so the expected "pump 1" depends
  // on this.
  unit.pump_number = 1;
  unit.min_downtime = 45;
  unit.historical_consumption = series({0.0});
  // Consumption is given as a positive number, so -1.0 counts as negative input. The 45 minutes of
  // down-time give the other message, being no multiple of 60.
  unit.historical_consumption->set_history({-60}, {-1.0});
  EXPECT_EQ(check(), 3);
  EXPECT_EQ(printed(1243), (Texts{"Minimum down-time values for pump 1 at plant P that are not divisible by the time "
                                  "resolution have been rounded up\n"}));
  EXPECT_EQ(printed(1244), (Texts{"Negative input for historical consumption for pump 1 at plant P has been set to "
                                  "zero\n"}));
}

// ---- Ramping steps ----

class RampingSteps : public ModelTesting {
 protected:
  RampingSteps() {
    station = plant("P");
    usable_generator(station, "G1");
  }
  tarq_plant& p() { return plant_of(station); }
  // The inner vectors are the x values of one curve each. All y values are 5.0, so a finding about
  // a curve's points can come only from x.
  static std::unique_ptr<XYN> curves(const std::vector<std::vector<double>>& xs) {
    auto made = std::make_unique<XYN>();
    for (const auto& x : xs) made->add(std::make_unique<XY>(x, std::vector<double>(x.size(), 5.0), 104, 104));
    return made;
  }
  int check_curves() {
    errors = warnings = 0;
    // This check takes the warning count before the error count, while TARQ_check_ramping_steps
    // below takes errors first. Swapping them would exchange the expected counts.
    return TARQ_check_plant_ramping_curves(&sys, p(), warnings, errors);
  }
  int check_restriction(const XY* steps) { return TARQ_check_ramping_steps(&sys, station, steps, 0, errors, warnings); }

  ObjectRecord* station = nullptr;
};

TEST_F(RampingSteps, CurvesAndDirection) {
  // A plant without any ramping curves is accepted. That differs from a curve list that exists but
  // is empty, which is an error.
  EXPECT_EQ(check_curves(), 0);
  // The repeated 10.0 is the third x value and breaks the strict increase, which is an error. Two
  // curves without a reference discharge to choose between them are the warning.
  p().ramping_steps = curves({{0.0, 10.0, 10.0}, {0.0, 20.0}});
  // The comparison is case-sensitive: "both" is refused although "BOTH" is allowed. This is the
  // second error.
  p().ramping_steps_direction = "both";
  EXPECT_EQ(check_curves(), 4);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3436), (Texts{"Plant P: XY function ramping_steps, X-vector not increasing.\nValue no 3\n"}));
  EXPECT_EQ(printed(3336), (Texts{"Plant P: The XYN attribute ramping_steps has 2 curves, but the TXY "
                                  "ramping_step_reference_discharge used to choose between the curves is not set.\n"}));
  EXPECT_EQ(printed(3535), (Texts{"Plant P: The string ramping_steps_direction has the value 'both', but can only be "
                                  "'UP', 'DOWN', or 'BOTH'\n"}));
}

TEST_F(RampingSteps, AnEmptyCurveListIsAnError) {
  p().ramping_steps = std::make_unique<XYN>();
  p().ramping_steps_direction = "DOWN";
  EXPECT_EQ(check_curves(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3535), (Texts{"Plant P: The XYN attribute ramping_steps is empty.\n"}));
}

// The method and close-down method of each step, against the plant's MIP.
TEST_F(RampingSteps, MethodsOfEveryStep) {
  // Two points are the least the restriction check accepts, so the outcomes below depend on the
  // methods and the MIP setting alone.
  const XY steps(std::vector<double>{0.0, 50.0}, std::vector<double>{5.0, 5.0}, 104, 104);
  struct Case {
    const char* tn;
    double method;   // -1: not given
    double relax;    // -1: not given
    int universal_mip;
    int message;
    int count;
  };
  // A missing method series is treated as method 1, which needs the MIP; method 2 does not.
  // Close-down values are judged only under a method that ramps: 3 fails with method 1 and 2 fails
  // with method 2, but 5 passes when the method is 0 or not given. The count of 3 is one message
  // per time step.
  const Case cases[] = {
      {"method 1 without MIP", -1, -1, 0, 3298, 3},
      {"method 1 with the global MIP", 1, -1, 1, 0, 0},
      {"method 1, close-down 3", 1, 3, 1, 3301, 3},
      {"method 2, close-down from PQ", 2, 2, 0, 3299, 3},
      {"method 0", 0, 5, 0, 0, 0},
      {"method not given at the steps", kValueNotGiven, 5, 0, 0, 0},
      {"method 7", 7, -1, 0, 3300, 3},
  };
  for (const Case& c : cases) {
    forget(sys, {3298, 3299, 3300, 3301});
    // A negative entry in the table means no series at all, whereas kValueNotGiven must reach the
    // check as a value at each step. The latter works because kValueNotGiven does not compare as
    // below 0.
    p().ramp_step_method = c.method < 0 ? nullptr : series({c.method, c.method, c.method});
    p().relax_ramping_steps_on_shutdown = c.relax < 0 ? nullptr : series({c.relax, c.relax, c.relax});
    sys.settings->universal_mip = c.universal_mip;
    EXPECT_EQ(check_restriction(&steps), c.message == 0 ? 0 : 2) << c.tn;
    // A finding shows in the status 2 and in the messages; the counters are left at 0.
    EXPECT_EQ(errors + warnings, 0) << c.tn;
    for (int number : {3298, 3299, 3300, 3301}) {
      EXPECT_EQ(printed(number).size(), number == c.message ? c.count : 0u) << c.tn << " " << number;
    }
  }
  // Relies on method 7 being the last case: nothing clears its messages after the loop. Moving or
  // adding a case behind it would leave this list empty, and front() needs an element.
  EXPECT_EQ(printed(3300).front(), "Plant ramping step method not valid P at t = 1/3 00:00\nRestriction is ignored. \n");
}

TEST_F(RampingSteps, TooFewStepsOrNoTimeAxis) {
  const XY one(std::vector<double>{0.0}, std::vector<double>{5.0}, 104, 104);
  // With no method series the plant falls under method 1, so without the MIP message 3298 would
  // come into play as well.
  sys.settings->universal_mip = 1;
  EXPECT_EQ(check_restriction(&one), 2);
  EXPECT_EQ(printed(3302),
            (Texts{"Plant ramping step too few step, should at least be 2 P (1)\nRestriction is ignored. \n"}));
  EXPECT_EQ(check_restriction(nullptr), 0);
  // Taken away last, since the calls above need the time axis. Its absence gives status 5 and a
  // pending text in place of a numbered message.
  sys.time_resolution.reset();
  EXPECT_EQ(check_restriction(&one), 5);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "No time interval definition found. (In function TARQ_check_ramping_steps.)\n");
}

// A ramping restriction whose check finds anything is left out of the run
// by the model test, which goes on; the input keeps it.
TEST_F(RampingSteps, TheModelTestLeavesOutARestrictionWithFindings) {
  reservoir("Lake");
  MultiObjectValue value;
  value.type = kMultiObjectCurveValue;
  value.curve = std::make_unique<XY>(std::vector<double>{0.0, 50.0}, std::vector<double>{5.0, 5.0}, 104, 104);
  auto item = TARQ_multi_object_item_new(TARQ_object_list_for_object(&sys, station), nullptr, 262, std::move(value));
  // The item is moved away here, so the restriction is looked up through sys afterwards.
  TARQ_multi_object_list_add(&sys, std::move(item));
  // The curve itself is valid. The finding comes from method 1, assumed as no method is given,
  // without the MIP, and is told once for each of the three steps.
  sys.settings->universal_mip = 0;
  TARQ_test_model(&sys, 0, errors, warnings);
  EXPECT_EQ(printed(3298).size(), 3u);
  // Shows that the restriction is still in the list, and stops the test before front() is called
  // on an empty one.
  ASSERT_EQ(sys.multi_object_restrictions.size(), 1u);
  EXPECT_TRUE(sys.multi_object_restrictions.front()->left_out);
}

// ---- Markets ----

class MarketChecks : public ModelTesting {
 protected:
  // The counters are local and start at 0 on each call; the pair keeps them as errors first, then
  // warnings.
  int check() {
    int errors = 0;
    int warnings = 0;
    const int status = TARQ_check_markets(&sys, 0, errors, warnings);
    counted = {errors, warnings};
    return status;
  }
  std::pair<int, int> counted;

  TARQ_MULTI_MARKET& market(const std::string& name, const char* type) {
    TARQ_MULTI_MARKET& made = *TARQ_market_create(&sys, name);
    made.market_type = type;
    return made;
  }
};

// Markets are judged by the kind their type resolves to, and stay
// unresolved: model testing runs before the model preparation.
TEST_F(MarketChecks, UnresolvedMarketsAreJudgedByTheirType) {
  TARQ_MULTI_MARKET& spot = market("Spot", "ENERGY");
  TARQ_MULTI_MARKET& fcr = market("Fcr", "fcr_n_up");
  TARQ_MULTI_MARKET& frr = market("Frr", "FRR_DOWN");
  // The market holds a plain pointer to this local group, so the group has to live until the last
  // check has run.
  tarq_reserve_group group("G");
  frr.reserve_group = &group;
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3538), (Texts{"Market Fcr is a reserve market, but has no reserve_group. Connect a reserve_group "
                                  "to the market.\n"}));
  for (const TARQ_MULTI_MARKET* m : {&spot, &fcr, &frr}) EXPECT_EQ(m->market_kind, kMarketUnresolved) << m->name;
  // The lower-case type is recognised as a reserve market, as message 3538 shows, yet the text is
  // not rewritten in capitals.
  EXPECT_EQ(fcr.market_type, "fcr_n_up");
}

TEST_F(MarketChecks, BusbarsAndNegativeLimits) {
  TARQ_MULTI_MARKET& spot = market("Spot", "ENERGY");
  TARQ_MULTI_MARKET& frr = market("Frr", "FRR_UP");
  tarq_reserve_group group("G");
  frr.reserve_group = &group;
  frr.max_sale = series({1.0, -1.0, -2.0});
  // Two steps are negative here and two in max_sale above, but a limit is told once, not once per
  // step.
  spot.max_buy = series({-1.0, -1.0, 0.0});
  // A busbar has to exist for message 3546: the market in the price test below has no busbar in a
  // system without any, and its check returns 0.
  sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3546), (Texts{"Energy market Spot is not connected to any of the existing busbars. Connect a "
                                  "busbar to the market.\n"}));
  EXPECT_EQ(printed(3339), (Texts{"Negative max_buy for market Spot\n", "Negative max_sale for market Frr\n"}));
  // Mends the error and one of the two limits. The negative max_sale of Frr remains, so the status
  // drops from 4 to 2 and not to 0.
  spot.busbar = sys.busbars.front().get();
  spot.max_buy.reset();
  forget(sys, {3339, 3546});
  EXPECT_EQ(check(), 2);
  EXPECT_TRUE(printed(3546).empty());
  EXPECT_EQ(counted, std::make_pair(0, 0)) << "the type and limit findings are not counted";
}

// A price point without value (NaN in the input) is an error naming the
// market, the attribute and the first such step: it would otherwise reach the
// program as a cost of 1e40.
TEST_F(MarketChecks, APriceNotGivenAtAStepIsAnError) {
  TARQ_MULTI_MARKET& spot = market("Spot", "ENERGY");
  spot.sale_price = series({20.0, 21.0, 22.0});
  // The price is missing at two steps, but one message and one error are expected, because only
  // the first such step is told.
  spot.buy_price = series({25.0, kValueNotGiven, kValueNotGiven});
  EXPECT_EQ(check(), 4);
  ASSERT_EQ(printed(3535).size(), 1u);
  EXPECT_TRUE(printed(3535).front().starts_with("market Spot: the attribute buy_price is not given at "))
      << printed(3535).front();
  EXPECT_TRUE(printed(3535).front().ends_with("; a price is needed at every step of the run.\n"))
      << printed(3535).front();
  // A missing price is counted as an error, whereas the type and limit findings of the other
  // markets leave both counts at 0.
  EXPECT_EQ(counted, std::make_pair(1, 0));
  forget(sys, {3535});
  spot.buy_price = series({25.0, 26.0, 27.0});
  EXPECT_EQ(check(), 0);
  EXPECT_TRUE(printed(3535).empty());
}

// ---- Volume constraints ----

// A negative penalty would reward storage beyond the constraint without
// bound (the program has no optimum and the solver gives up or worse): each
// negative point is told and set to 0, the others stay.
TEST_F(ModelTesting, AVolumeConstraintsNegativePenaltyIsSetToZero) {
  tarq_volume_constraint& constraint = *TARQ_volume_constraint_create(sys, "Stored");
  constraint.max_vol_penalty = series({5.0, -98248.0, 7.0});
  constraint.min_vol_penalty = series({1.0, 1.0, 1.0});
  int errors = 0;
  int warnings = 0;
  EXPECT_EQ(TARQ_check_group_penalty_costs(&sys, 0, errors, warnings), 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(errors, 0);
  // The number is right-aligned in ten characters after a space: -98248.00 is nine long and so has
  // two spaces before it, while -1514.00 in the next test is eight long and has three.
  EXPECT_EQ(printed(3272), Texts{"Volume constraint Stored: Negative penalty cost  -98248.00.\nPenalty cost set to zero.\n"});
  // Steps are counted from 0 here, so index 1 is the middle value, the negative one, and index 2
  // is the 7.0 that must survive.
  EXPECT_EQ(constraint.max_vol_penalty->get_value(1, 0), 0.0);
  EXPECT_EQ(constraint.max_vol_penalty->get_value(2, 0), 7.0);
}

// The groups' soft limits alike: without the check the program is
// unbounded (the solver answers "infeasible or unbounded").
TEST_F(ModelTesting, AGroupsNegativePenaltyIsSetToZero) {
  // The negative values stand at the first step of one series and the last step of the other, so a
  // check that skipped either end would miss one.
  TARQ_production_group_create(sys, "Sold")->max_p_penalty_cost = series({-1514.0, 10.0, 10.0});
  TARQ_discharge_group_create(sys, "Let")->max_discharge_penalty_cost = series({10.0, 10.0, -1329.0});
  int errors = 0;
  int warnings = 0;
  // The status is 2 for two findings just as for the single one above; the number of corrected
  // points shows in the warning count.
  EXPECT_EQ(TARQ_check_group_penalty_costs(&sys, 0, errors, warnings), 2);
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(printed(3272), (Texts{"Production group Sold: Negative penalty cost   -1514.00.\nPenalty cost set to zero.\n",
                                  "Discharge group Let: Negative penalty cost   -1329.00.\nPenalty cost set to zero.\n"}));
}

}  // namespace
