// A plant's operating state, levels and head, penalty costs, turn-off
// limits, discharge cost, production areas, commitment order and history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/values/not_given.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/head/plant_head.h"
#include "objects/plant/plant_costs.h"
#include "objects/plant/plant_history.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "records/junction/junction_gate.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "tests/objects/production_model.h"

namespace {

// The fixture adds nothing to ProductionModel; it only gives these tests a suite name. GoogleTest
// builds a fresh object for every test, so a name such as "P" can be used again in the next test,
// while objects made inside one test share one sys and need names of their own.
class PlantState : public ProductionModel {};

// The expected codes show the rules at work: 0 leaves the plant free, 1 holds it out of operation
// (no units, maintenance, a schedule of 0), 3 comes from a nonzero plant schedule or a step before
// the horizon, and 5 from a pump with its own schedule.
TEST_F(PlantState, StateRulesOfPlantsWithoutGenerators) {
  struct Case {
    const char* name;
    // The pump pointer is null when with_pump is false, so a setter that dereferences it belongs
    // only in a case with a pump.
    std::function<void(tarq_plant&, tarq_pump*)> set;
    bool with_pump;
    int t;
    bool ignore;
    int expected;
  };
  const std::vector<Case> cases = {
      {"no units", [](tarq_plant&, tarq_pump*) {}, false, 0, false, 1},
      {"before the horizon", [](tarq_plant&, tarq_pump*) {}, false, -1, false, 3},
      {"free pump", [](tarq_plant&, tarq_pump*) {}, true, 0, false, 0},
      {"pump in maintenance", [](tarq_plant&, tarq_pump* u) { u->maintenance_flag = series({1.0}); }, true, 0, false, 1},
      {"plant maintenance", [](tarq_plant& p, tarq_pump*) { p.maintenance_flag = series({1.0}); }, true, 0, false, 1},
      {"ignoring schedules", [](tarq_plant& p, tarq_pump*) { p.consumption_schedule = series({0.0}); }, true, 0, true,
       0},
      {"flagged max_q_constr 0 with a pump: not rule 5",
       [](tarq_plant& p, tarq_pump*) {
         // With a pump on the plant a flagged limit of 0 leaves the state at 0. The generator
         // table below has the same limit without a pump, where it gives 1.
         p.max_q_constr = series({0.0});
         p.max_q_constr_flag = series({1.0});
       },
       true, 0, false, 0},
      {"production schedule 5, unscheduled pump", [](tarq_plant& p, tarq_pump*) { p.production_schedule = series({5.0}); },
       true, 0, false, 0},
      {"consumption schedule 0", [](tarq_plant& p, tarq_pump*) { p.consumption_schedule = series({0.0}); }, true, 0,
       false, 1},
      {"consumption schedule 3", [](tarq_plant& p, tarq_pump*) { p.consumption_schedule = series({3.0}); }, true, 0,
       false, 3},
      {"flag off", [](tarq_plant& p, tarq_pump*) {
         // The same schedule of 0 gave state 1 two cases earlier. A flag of 0 switches the
         // schedule off, so the plant is free again.
         p.consumption_schedule = series({0.0});
         p.consumption_schedule_flag = series({0.0});
       },
       true, 0, false, 0},
      {"scheduled pump", [](tarq_plant&, tarq_pump* u) { u->upflow_schedule = series({2.0}); }, true, 0, false, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new plant per case keeps the series set by one case out of the next. The increment happens
    // here, so the first case pairs P0 with U1; only uniqueness matters.
    tarq_plant& p = plant("P" + std::to_string(n++));
    tarq_pump* u = nullptr;
    if (c.with_pump) {
      u = &pump("U" + std::to_string(n));
      connect(p, *u);
    }
    // The setter runs after the pump is connected, so the state has to come from the series as
    // they stand at the call, not from anything worked out while linking.
    c.set(p, u);
    EXPECT_EQ(TARQ_plant_state(p, c.t, 0, c.ignore), c.expected);
  }
}

TEST_F(PlantState, StateRulesOfPlantsWithAGenerator) {
  struct Case {
    const char* name;
    std::function<void(tarq_plant&, tarq_generator&)> set;
    bool with_pump;
    int expected;
  };
  const auto schedule = [](double value) {
    // The inner lambda captures the value by copy because it runs long after schedule() has
    // returned; a reference to the parameter would dangle by then.
    return [value](tarq_plant& p, tarq_generator&) { p.production_schedule = series({value}); };
  };
  const std::vector<Case> cases = {
      {"free generator", [](tarq_plant&, tarq_generator&) {}, false, 0},
      {"unavailable generator, no pump", [](tarq_plant&, tarq_generator& g) { g.maintenance_flag = series({1.0}); },
       false, 1},
      {"flagged max_q_constr 0, no pump",
       [](tarq_plant& p, tarq_generator&) {
         p.max_q_constr = series({0.0});
         p.max_q_constr_flag = series({1.0});
       },
       false, 1},
      {"flagged max_q_constr 0 with a pump: not rule 5",
       [](tarq_plant& p, tarq_generator&) {
         // The case differs from the one above only in the pump, which turns the expected state
         // from 1 to 0. Keep the two together, since they pin down the condition as a pair.
         p.max_q_constr = series({0.0});
         p.max_q_constr_flag = series({1.0});
       },
       true, 0},
      {"production schedule 0", schedule(0.0), false, 1},
      {"production schedule 5", schedule(5.0), false, 3},
      {"production schedule 5, unscheduled pump", schedule(5.0), true, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tarq_plant& p = plant("P" + std::to_string(n));
    tarq_generator& g = generator("G" + std::to_string(n));
    connect(p, g);
    if (c.with_pump) connect(p, pump("U" + std::to_string(n)));
    ++n;
    c.set(p, g);
    EXPECT_EQ(TARQ_plant_state(p, 0, 0, false), c.expected);
  }
}

// The step is marked in the run's own series: the model's maintenance_flag,
// an input, is left as given.
TEST_F(PlantState, HeadBelowZeroSetsMaintenanceOnceAndGivesTen) {
  tarq_plant& p = plant("P");
  connect(p, generator("G"));
  auto* lake = new tarq_reservoir("Lake");  // the reservoir table owns it
  // Linking works on records, so the reservoir must be filed and its record stored before
  // TARQ_link_objects can join it to the plant.
  lake->record = TARQ_file_object_record(&sys, HKW_RESERVOIR, "Lake", lake);
  lake->lrl = 105.0;
  // An empty storage puts the reservoir's level at lrl, 105 m. With the outlet at 100 m the head
  // is 5 m until the tide changes.
  lake->storage = series({0.0});
  TARQ_link_objects(lake->record, p.record);
  p.outlet_line = 100.0;
  p.tides = series({0.0});
  p.tides->set_value(5, 0, 7.0);  // the outlet rises to 107 m at step 5
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 4, 0), 5.0);
  // The run's own series does not exist until a head below zero calls for it, so code that reads
  // it must expect null.
  EXPECT_EQ(p.head_maintenance, nullptr);

  // The true head is 105 - 107 = -2 m, the figure in the message. The caller gets 10 instead, so
  // that later calculations do not meet a negative head.
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 5, 0), 10.0);
  EXPECT_EQ(p.maintenance_flag, nullptr);
  ASSERT_NE(p.head_maintenance, nullptr);
  EXPECT_EQ(p.head_maintenance->get_value(5, 0), 1.0);
  // Only the failing step is marked; step 4, with its valid head of 5 m, stays available.
  EXPECT_EQ(p.head_maintenance->get_value(4, 0), 0.0);
  EXPECT_EQ(printed(1232), std::vector<std::string>{"Head below zero on plant P at time 1/3 05:00. Head is: "
                                                    "-2.000000.\nTo prevent error, maintenance has been set on the "
                                                    "plant.\n"});
  // The model's maintenance_flag is still null here, so state 1 can only come from
  // head_maintenance. This is the link between the head calculation and the state rules.
  EXPECT_EQ(TARQ_plant_state(p, 5, 0, false), 1);
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 5, 0), 10.0);
  EXPECT_EQ(printed(1232).size(), 1u);  // unavailable already: no second message
}

TEST_F(PlantState, PlantSchedule) {
  tarq_plant& p = plant("P");
  // Both outputs start at values that differ from the expected ones, so the first call must write
  // them even when the plant has no schedule. Kind 0 then comes with 1e40 as the value.
  int kind = -1;
  double value = 0.0;
  TARQ_plant_schedule(p, 0, 0, &kind, &value);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(value, 1e40);
  p.discharge_schedule = series({4.0});
  TARQ_plant_schedule(p, 0, 0, &kind, &value);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(value, 4.0);
  // The discharge schedule of 4 is still set, so this also fixes the precedence: with both
  // schedules given, production (kind 1) is reported and discharge (kind 2) is passed over.
  p.production_schedule = series({7.0});
  TARQ_plant_schedule(p, 0, 0, &kind, &value);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(value, 7.0);
}

TEST_F(PlantState, LevelsWithoutIntakeAndWithARiverBelow) {
  tarq_plant& p = plant("P");
  p.outlet_line = 100.0;
  p.tides = series({2.0});
  EXPECT_EQ(TARQ_plant_intake_level(&sys, p, nullptr, 0, 0, 5.0), 0.0);
  // Subtracting the outlet's 102 m from an intake level of 0 would give -102 m and set off the
  // maintenance rule. A missing intake has to be caught before that.
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 0, 0), 0.0);  // no intake: no message
  EXPECT_TRUE(printed(1232).empty());
  EXPECT_EQ(TARQ_plant_outlet_level(&sys, p.record, 0, 0), 102.0);
  p.tides->set_value(0, 0, kValueNotGiven);  // a step the tides leave without a value has none
  EXPECT_EQ(TARQ_plant_outlet_level(&sys, p.record, 0, 0), 100.0);
  tarq_river river("R");
  // The river's 110 m lies above the outlet line of 100 m, so the result shows which of the two
  // levels was used.
  river.upstream_elevation = 110.0;
  connect(p, river);
  EXPECT_EQ(TARQ_plant_outlet_level(&sys, p.record, 0, 0), 110.0);
}

// A plant behind a junction gate takes its intake level from the branch the
// gate's schedule opens: a reservoir's level (no floor), a junction's
// pressure height, a second gate resolved once more; both branches open
// give the gate's own pressure height, a closed gate 0 (and a head of 0).
TEST_F(PlantState, IntakeLevelThroughAJunctionGate) {
  const auto lake = [&](const char* name, double level) {
    auto* reservoir = new tarq_reservoir(name);  // the reservoir table owns it
    reservoir->record = TARQ_file_object_record(&sys, HKW_RESERVOIR, name, reservoir);
    reservoir->lrl = level;
    reservoir->storage = series({0.0});
    return reservoir->record;
  };
  const auto gate_object = [](ObjectRecord* record) -> tarq_junction_gate& {
    return *static_cast<tarq_junction_gate*>(record->object);
  };
  ObjectRecord* gate = TARQ_junction_gate_create(sys, "JG");
  // The order of linking numbers the branches: A becomes branch 1 of the outer gate and the inner
  // gate branch 2, then B and C become branches 1 and 2 of the inner one. Swapping two links would
  // swap the expected levels.
  TARQ_link_objects(lake("A", 105.0), gate);
  ObjectRecord* inner = TARQ_junction_gate_create(sys, "Inner");
  TARQ_link_objects(inner, gate);
  TARQ_link_objects(lake("B", 120.0), inner);
  TARQ_link_objects(lake("C", 130.0), inner);
  // The pressure heights differ from each other and from all three reservoir levels, so a wrong
  // result tells which source was read by mistake.
  gate_object(gate).pressure_height = series({111.0});
  gate_object(inner).pressure_height = series({125.0});
  tarq_plant& p = plant("P");
  TARQ_link_objects(gate, p.record);
  p.outlet_line = 100.0;
  struct Case {
    double schedule, inner_schedule, level;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {1,  0,  105},  // branch 1: reservoir A
      {0,  1,  0},    // closed
      {-2, 0,  111},  // both open: the gate's pressure height
      {2,  2,  130},  // branch 2: the inner gate's branch 2, reservoir C
      {2,  -2, 125},  // branch 2: the inner gate open both ways
      {2,  0,  0},    // branch 2: the inner gate closed
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schedule);
    SCOPED_TRACE(c.inner_schedule);
    // Both schedules are replaced in each case, even where the inner one has no effect, so the
    // cases do not depend on their order.
    gate_object(gate).schedule = series({c.schedule});
    gate_object(inner).schedule = series({c.inner_schedule});
    EXPECT_EQ(TARQ_plant_intake_level(&sys, p, gate, 0, 0, 100.0), c.level);
  }
  gate_object(gate).schedule = series({1.0});
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 0, 0), 5.0);
  // The closed gate gives a level of 0, and 0 - 100 would be a negative head. The result is 0
  // instead, with no message and no maintenance, unlike a reservoir that really lies below the
  // outlet.
  gate_object(gate).schedule = series({0.0});
  EXPECT_EQ(TARQ_plant_gross_head(&sys, p.record, 0, 0), 0.0);
  EXPECT_TRUE(printed(1232).empty());
}

TEST_F(PlantState, PenaltyCostsTakeStepHoursInEveryTimeUnit) {
  tarq_plant& p = plant("P");
  // A negative cost with its flag on is raised to 0 rather than replaced by the global cost; the
  // two fallbacks are separate.
  p.min_p_penalty_cost = series({-5.0});
  p.min_p_penalty_cost_flag = series({1.0});
  EXPECT_EQ(TARQ_plant_min_p_penalty_cost(p, &sys, 0, 0), 0.0);
  p.min_p_penalty_cost_flag = series({0.0});
  EXPECT_EQ(TARQ_plant_min_p_penalty_cost(p, &sys, 0, 0), sys.settings->plant_soft_p_penalty);
  // A point left without a value (NaN from the host) takes the global cost
  // as a flag that is off does, never 1e40 as a cost.
  p.min_p_penalty_cost = series({kValueNotGiven});
  p.min_p_penalty_cost_flag = series({1.0});
  EXPECT_EQ(TARQ_plant_min_p_penalty_cost(p, &sys, 0, 0), sys.settings->plant_soft_p_penalty);

  struct Step {
    int unit;
    int length;
    double hours;
  };
  // The units run from seconds (2) through minutes (3), hours (4) and days (5) to weeks (6). For
  // example, 900 seconds and 15 minutes are both 0.25 hours, which turns a cost of 100 per hour
  // into 25, while one week gives 16800.
  for (const Step step : {Step{3, 15, 0.25}, Step{2, 900, 0.25}, Step{4, 2, 2.0}, Step{5, 1, 24.0}, Step{6, 1, 168.0}}) {
    SCOPED_TRACE(step.unit);
    sys.time_resolution->time_unit = step.unit;
    sys.time_resolution->step_lengths[0] = step.length;
    EXPECT_DOUBLE_EQ(TARQ_plant_max_p_penalty_cost(p, &sys, 0, 0), 100.0 * step.hours);
    EXPECT_DOUBLE_EQ(TARQ_plant_max_upflow_penalty_cost(p, &sys, 0, 0),
                     sys.settings->plant_soft_upflow_penalty_cost * step.hours);
    // Discharge penalties are per m3/s and do not count hours.
    EXPECT_DOUBLE_EQ(TARQ_plant_min_q_penalty_cost(p, &sys, 0, 0), sys.settings->plant_soft_q_penalty);
  }
}

TEST_F(PlantState, TurnOffLimitsAtZeroHeadAndForAnUnavailablePlant) {
  tarq_plant& p = plant("P");
  // This plant has no units and so counts as unavailable, yet at zero head the limit is the small
  // 1e-6. The head is therefore decided before availability, which gives 1e6 on the next line.
  EXPECT_EQ(TARQ_plant_turn_off_limit(&sys, p.record, 0, 0, true, 0.0), 1e-6);
  EXPECT_EQ(TARQ_plant_turn_off_limit(&sys, p.record, 0, 0, true, 50.0), 1e6);
  tarq_generator& g = generator("G");
  EXPECT_EQ(TARQ_generator_turn_off_limit(&sys, g, 0, 0, true, -1.0), 1e-6);
}

TEST_F(PlantState, DischargeCostSegments) {
  tarq_generator& g = generator("G");
  double marginal = -1.0;
  EXPECT_EQ(TARQ_generator_discharge_cost(&g, &marginal, 5.0), 0.0);
  EXPECT_EQ(marginal, 0.0);
  EXPECT_EQ(TARQ_generator_discharge_cost(nullptr, nullptr, 5.0), 0.0);
  // The x values are the ends of the segments and the y values their marginal costs. A discharge
  // of 15 costs 10 x 2 + 5 x 3 = 35. At 10 exactly the first segment's marginal cost still holds,
  // and 25 goes on at the last one: 20 + 30 + 15 = 65.
  g.discharge_cost_curve = std::make_unique<XY>(std::vector<double>{10.0, 20.0}, std::vector<double>{2.0, 3.0}, 0, 0);
  struct Case {
    double x, cost, marginal;
  };
  for (const Case c : {Case{5.0, 10.0, 2.0}, Case{10.0, 20.0, 2.0}, Case{15.0, 35.0, 3.0}, Case{25.0, 65.0, 3.0}}) {
    SCOPED_TRACE(c.x);
    EXPECT_DOUBLE_EQ(TARQ_generator_discharge_cost(&g, &marginal, c.x), c.cost);
    EXPECT_DOUBLE_EQ(marginal, c.marginal);
  }
  // With a single point the cost stops growing at the end of the segment: 4 costs 8, but 15 costs
  // 10 x 2 = 20.
  g.discharge_cost_curve = std::make_unique<XY>(std::vector<double>{10.0}, std::vector<double>{2.0}, 0, 0);
  EXPECT_DOUBLE_EQ(TARQ_generator_discharge_cost(&g, nullptr, 4.0), 8.0);
  EXPECT_DOUBLE_EQ(TARQ_generator_discharge_cost(&g, nullptr, 15.0), 20.0);
}

TEST_F(PlantState, ProductionAreasAndCommitmentOrder) {
  tarq_plant& p = plant("P");
  tarq_generator* units[3];
  for (int i = 0; i < 3; ++i) {
    units[i] = &generator("G" + std::to_string(i));
    connect(p, *units[i]);
  }
  EXPECT_EQ(TARQ_generator_production_area(p, 0, 0, 0), 1);
  p.prod_area = series({3.0});
  units[1]->prod_area = series({2.0});
  units[2]->prod_area = series({4.0});
  // The flag of 0 disables G2's own area 4, so G2 takes the plant's area 3. The largest area over
  // the system is then 3 as well, since the disabled value does not count.
  units[2]->prod_area_flag = series({0.0});
  EXPECT_EQ(TARQ_plant_production_area(p, 0, 0), 3);
  EXPECT_EQ(TARQ_generator_production_area(p, 1, 0, 0), 2);
  EXPECT_EQ(TARQ_generator_production_area(p, 2, 0, 0), 3);
  EXPECT_EQ(TARQ_max_production_area(&sys, 0), 3);

  // The list holds generator numbers counted from 1, best first, while ranks and indices count
  // from 0. So G2 has rank 0 and G0 rank 1; G1 is not listed, gets -1 and is left out of the
  // ordered units.
  p.gen_priority = {3, 1};
  EXPECT_EQ(TARQ_generator_priority_rank(p, 0, 0, 0), 1);
  EXPECT_EQ(TARQ_generator_priority_rank(p, 1, 0, 0), -1);
  EXPECT_EQ(TARQ_plant_generators_by_priority(p, 0, 0), (std::vector<tarq_generator*>{units[2], units[0]}));
  // A flagged priority series on any generator decides for all of them.
  units[1]->priority = series({1.0});
  EXPECT_EQ(TARQ_generator_priority_rank(p, 1, 0, 0), 0);
  // G0 is still in gen_priority, but it has no series of its own and loses its rank.
  EXPECT_EQ(TARQ_generator_priority_rank(p, 0, 0, 0), -1);
}

TEST_F(PlantState, UnitQuestionsAndHistory) {
  tarq_plant& p = plant("P");
  tarq_generator& g = generator("G");
  tarq_generator& h = generator("H");
  tarq_pump& u = pump("U");
  connect(p, g);
  connect(p, h);
  EXPECT_EQ(TARQ_plant_is_pump_only(p), 0);
  EXPECT_EQ(TARQ_plant_has_head_limits(p), 0);
  connect(p, u);
  // A limit on the pump alone is enough for the plant to have head limits, although its two
  // generators have none.
  u.gross_head_max = series({9.0});
  EXPECT_EQ(TARQ_plant_has_head_limits(p), 1);
  EXPECT_EQ(TARQ_plant_has_startup_head_limit(p), 0);
  // Without any turbine curve the smallest curve head is the sentinel 10000, not 0, so callers
  // must not take it for a real head.
  EXPECT_EQ(TARQ_plant_min_curve_head(p), 10000.0);
  g.turb_eff_curves = curves({curve(80.0, {1.0, 5.0}, {80.0, 90.0}), curve(60.0, {1.0, 7.0}, {80.0, 90.0})});
  EXPECT_EQ(TARQ_plant_min_curve_head(p), 60.0);
  EXPECT_EQ(TARQ_generator_max_turbine_discharge(g), 7.0);

  EXPECT_FALSE(TARQ_plant_historical_discharge_average(p, -120.0, 0.0).found);
  g.historical_discharge = series({0.0});
  // Each history value holds until the next point. Over the window from -120 to 0 G averages (10 +
  // 20) / 2 = 15 and H stays at 5, and the plant's value is their sum, 20. The maximum is 20 + 5 =
  // 25.
  g.historical_discharge->set_history({-120, -60}, {10.0, 20.0});
  h.historical_discharge = series({0.0});
  h.historical_discharge->set_history({-120}, {5.0});
  const HistoryValue average = TARQ_plant_historical_discharge_average(p, -120.0, 0.0);
  EXPECT_TRUE(average.found);
  EXPECT_DOUBLE_EQ(average.value, 15.0 + 5.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_historical_discharge_max(p, -120.0, 0.0).value, 25.0);
  // A history on the plant itself replaces the sum over its generators: the minimum is 7, where
  // the units would give 10 + 5 = 15.
  p.historical_discharge = series({0.0});
  p.historical_discharge->set_history({-120}, {7.0});
  EXPECT_DOUBLE_EQ(TARQ_plant_historical_discharge_min(p, -120.0, 0.0).value, 7.0);
}

}  // namespace
