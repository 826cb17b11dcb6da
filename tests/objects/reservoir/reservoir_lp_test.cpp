// A reservoir's storage column in the water balance, its level tangent and
// average level, the storage penalty columns, the steps of its level
// ramping rows, and the row families it cannot build yet.
#include "objects/reservoir/reservoir_lp.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/plant/plant_connect.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "run/lp_object_builders.h"
#include "tests/objects/reservoir_program.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// The helpers look up reservoir number 0, the third index of the storage tuples. A test with
// several reservoirs has to pass the number itself. The end balance has no step index because
// there is one for the whole horizon.
class ReservoirLp : public ReservoirProgram {
 protected:
  // Without a curve, volume and level follow a straight line from 0 Mm3 at lrl to max_vol at hrl,
  // 2 Mm3 per metre here. The default start of 5 Mm3 is therefore 102.5 m. Each call makes another
  // reservoir.
  tarq_reservoir& lake(double start_vol = 5.0) {
    tarq_reservoir& r = reservoir();
    r.max_vol = 20.0;
    r.lrl = 100.0;
    r.hrl = 110.0;
    r.start_vol = start_vol;
    return r;
  }
  int storage(int t) { return lp().find(lp_col::kReservoirStorage, t, 0, 0); }
  int balance(int t) { return lp().find(lp_row::kReservoirStorage, t, 0, 0); }
  int end_balance() { return lp().find(lp_row::kReservoirEndBalance, 0, 0); }
};

TEST_F(ReservoirLp, OneStepStorageEntersItsBalanceAndTheEndBalance) {
  // With a single step, the same storage column is both the first and the last one.
  set_axis({60}, 3);
  lake();
  build_all_steps();
  EXPECT_EQ(matrix().find_element(balance(0), storage(0)), 1.0);
  // No later balance can take over the last storage, so it leaves through the end balance instead.
  EXPECT_EQ(matrix().find_element(end_balance(), storage(0)), -1.0);
  // The start volume is known, so it stands on the right-hand side of the first balance instead of
  // being a column.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(balance(0)), 5.0);
  EXPECT_EQ(matrix().get_lb(storage(0)), 0.0);
  EXPECT_EQ(matrix().get_ub(storage(0)), 20.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirLp, EachStorageLeavesThroughTheNextBalance) {
  tarq_reservoir& r = lake();
  // The series has one value per time point, one more than there are steps. Entry 0 is the start
  // and entry t + 1 the end of step t, so the storage of step 0 has 6 as its reference value.
  r.storage = series({5.0, 6.0, 7.0, 8.0});
  build_all_steps();
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(matrix().find_element(balance(t), storage(t)), 1.0) << t;
    EXPECT_DOUBLE_EQ(matrix().get_ref_value(storage(t)), 6.0 + t) << t;
  }
  EXPECT_EQ(matrix().find_element(balance(1), storage(0)), -1.0);
  EXPECT_EQ(matrix().find_element(balance(2), storage(1)), -1.0);
  EXPECT_EQ(matrix().find_element(end_balance(), storage(2)), -1.0);
  EXPECT_EQ(matrix().find_element(end_balance(), storage(1)), 0.0);
  // Only the first balance carries the start volume; later ones get their water from the storage
  // column of the step before.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(balance(1)), 0.0);
}

TEST_F(ReservoirLp, LowerBoundIsTheVolumeAtTheLowestRegulatedLevel) {
  tarq_reservoir& r = lake();
  r.lrl = 104.0;
  build_all_steps();
  EXPECT_EQ(matrix().get_lb(storage(0)), 0.0);  // no curve: the line starts at lrl
  // Below 105 m this curve has 1 Mm3 per metre from 95 m, so lrl at 104 m is 9 Mm3. Using the 3 m
  // adjustment would move the bound to another volume.
  r.vol_head = curve({{0, 95}, {10, 105}, {20, 110}});
  r.elevation_adjustment = series({3.0});
  build_all_steps();
  EXPECT_DOUBLE_EQ(matrix().get_lb(storage(0)), 9.0);  // curve level 104 m, whatever the adjustment
}

TEST_F(ReservoirLp, LevelTangentStepsByAHundredthOfSmallVolumes) {
  tarq_reservoir& r = lake();
  r.max_vol = 0.5;
  r.vol_head = curve({{0, 100}, {0.3, 103}, {0.5, 104}});
  // The end of step 0 is entry 1, 0.298 Mm3, just below the kink at 0.3. A hundredth of max_vol is
  // 0.005 Mm3, so the tangent's second point falls beyond the kink and its slope lies between the
  // 10 and 5 m per Mm3 on either side.
  r.storage = series({0.2, 0.298});
  build_all_steps();
  // Nothing in this test asks for the level column, so build_all_steps makes none and the row is
  // built by hand. It needs the storage column of the step to exist already.
  reservoir_level_lp(sys, r, 0, 0);
  const int level = lp().find(lp_col::kReservoirLevel, 0, 0, 0);
  const int row = lp().find(lp_row::kReservoirLevel, 0, 0, 0);
  // From 102.98 m at 0.298 Mm3 to 103.015 m at 0.303 Mm3: slope 7 m per Mm3.
  EXPECT_EQ(matrix().find_element(row, level), 1.0);
  EXPECT_NEAR(matrix().find_element(row, storage(0)), -7.0, 1e-9);
  // The row reads level - 7 * storage = 100.894, which gives back 102.98 m at the reference volume
  // of 0.298.
  EXPECT_NEAR(matrix().get_rhs(row), 102.98 - 7.0 * 0.298, 1e-9);
  EXPECT_EQ(matrix().get_ub(level), kLpInfinity);
}

TEST_F(ReservoirLp, AverageLevelIsTheMeanOfTheStepsEnds) {
  tarq_reservoir& r = lake();
  build_all_steps();
  // The levels come first because an average row refers to the level at the end of its own step
  // and of the step before.
  for (int t = 0; t < 2; ++t) reservoir_level_lp(sys, r, t, 0);
  for (int t = 0; t < 2; ++t) reservoir_average_level_lp(sys, r, t, 0);
  const auto level = [&](int t) { return lp().find(lp_col::kReservoirLevel, t, 0, 0); };
  const int first = lp().find(lp_row::kReservoirAverageLevel, 0, 0, 0);
  const int second = lp().find(lp_row::kReservoirAverageLevel, 1, 0, 0);
  // Step 0 has no earlier level column, so its known start level of 102.5 m moves to the
  // right-hand side as 51.25.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(first), 0.5 * 102.5);  // half the start level
  EXPECT_EQ(matrix().find_element(first, level(0)), -0.5);
  // Both ends of step 1 are columns, so no constant is left: average - 0.5 * level(0) - 0.5 *
  // level(1) = 0.
  EXPECT_EQ(matrix().get_rhs(second), 0.0);
  EXPECT_EQ(matrix().find_element(second, level(0)), -0.5);
  EXPECT_EQ(matrix().find_element(second, level(1)), -0.5);
  EXPECT_EQ(matrix().find_element(second, lp().find(lp_col::kReservoirAverageLevel, 1, 0, 0)), 1.0);
}

TEST_F(ReservoirLp, PenaltyColumnsMoveWaterBetweenStepsAndEndInTheEndBalance) {
  tarq_reservoir& r = lake();
  build_all_steps();
  // One call adds the columns of every step, and it comes after the build because it writes into
  // balance rows that must already exist.
  TARQ_reservoir_penalty_lp(sys, r, 0, 7.5);
  const auto penalty = [&](int t, int d) { return lp().find(lp_col::kReservoirPenalty, t, 0, 0, d); };
  // The up column has the signs of the storage column, +1 in its own balance and -1 in the next,
  // and the down column has them reversed. Water added or removed at one step is thus settled at
  // the next.
  EXPECT_EQ(matrix().find_element(balance(0), penalty(0, kLpUp)), 1.0);
  EXPECT_EQ(matrix().find_element(balance(0), penalty(0, kLpDown)), -1.0);
  EXPECT_EQ(matrix().find_element(balance(1), penalty(0, kLpUp)), -1.0);
  EXPECT_EQ(matrix().find_element(balance(1), penalty(0, kLpDown)), 1.0);
  // After the last step the next balance is the end balance, so the step 2 columns finish there.
  EXPECT_EQ(matrix().find_element(end_balance(), penalty(2, kLpUp)), -1.0);
  EXPECT_EQ(matrix().find_element(end_balance(), penalty(2, kLpDown)), 1.0);
  // The end penalty columns have the opposite signs to the step 2 penalties in this row, so the
  // end balance can be closed at the same cost per unit. They are stored under the last step.
  const int end_up = lp().find(lp_col::kReservoirEndPenalty, 2, 0, 0, kLpUp);
  const int end_down = lp().find(lp_col::kReservoirEndPenalty, 2, 0, 0, kLpDown);
  EXPECT_EQ(matrix().find_element(end_balance(), end_up), 1.0);
  EXPECT_EQ(matrix().find_element(end_balance(), end_down), -1.0);
  EXPECT_EQ(matrix().get_cost(end_down), 7.5);
  EXPECT_EQ(matrix().get_cost(penalty(1, kLpUp)), 7.5);
  EXPECT_EQ(matrix().get_ub(penalty(1, kLpUp)), kLpInfinity);
  EXPECT_EQ(program_fault(), "");
}

// The rolling rows come at every time point from 1 on, the one at the
// horizon's end with the last step; the period rows once, at the last step.
TEST_F(ReservoirLp, LevelRampingRowsComeAtTheirSteps) {
  tarq_reservoir& r = lake();
  // Builds a limit table holding one curve with a single point, the ramping length and its limit,
  // placed at step 0. The name hides the fixture's own curve helper inside this test.
  const auto curve = [&](double length, double limit) {
    auto curves = std::make_unique<XYT>();
    curves->add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{length, limit}}, 3, 102), 0);
    return curves;
  };
  r.average_level_rolling_ramping_up = curve(60, 0.5);
  r.limit_level_period_ramping_down = curve(60, 0.2);
  fresh_program();
  // The rows are set up by hand instead of through build_all_steps, so that the counts can be read
  // after each single step.
  balance_rows();
  // kLpAny leaves the time point open, and 60 is the ramping length given in the curve, so this
  // counts the rows of that length over the whole horizon.
  const auto rolling_rows = [&] { return lp().query(lp_row::kRsvAverageRollingLevelRamping, kLpAny, 0, 60, 0, kLpUp).count(); };
  const auto period_rows = [&] { return lp().query(lp_row::kRsvLimitPeriodLevelRamping, kLpAny, 0, 60, 0, 0, kLpDown).count(); };
  // Step 0 adds nothing, step 1 adds time point 1, and step 2 adds points 2 and 3 together, which
  // makes 0, 1 and 3.
  const int expected_rolling[] = {0, 1, 3};  // after steps 0, 1 and 2: time points 1, 2 and 3
  // All three period rows appear at once with the last step, so a count above 0 any earlier would
  // mean they were built too soon.
  const int expected_period[] = {0, 0, 3};
  for (int t = 0; t < 3; ++t) {
    reservoir_build_lp(sys, r.record, t, 0);
    EXPECT_EQ(rolling_rows(), expected_rolling[t]) << "after step " << t;
    EXPECT_EQ(period_rows(), expected_period[t]) << "after step " << t;
  }
  // Time point 3 is the end of the horizon and has no step of its own, so its row has to come from
  // step 2.
  EXPECT_GE(lp().find(lp_row::kRsvAverageRollingLevelRamping, 3, 0, 60, 0, kLpUp), 0);
  EXPECT_EQ(program_fault(), "");
}

// A plant on either side of the reservoir whose units have gross-head
// limits (or a startup limit) gives the reservoir its level column at every
// step; one without gives none.
TEST_F(ReservoirLp, PlantsWithHeadLimitsAskForTheLevelColumn) {
  struct Case {
    const char* name;
    bool plant_below;  // the plant takes its water from the reservoir
    void (*limit)(tarq_generator&, tarq_pump&);
    bool level;
  };
  // The order matters: case i creates reservoir number i, and the level columns are checked by
  // that number further down.
  const Case cases[] = {
      {"no limit", true, [](tarq_generator&, tarq_pump&) {}, false},
      {"generator minimum", true, [](tarq_generator& g, tarq_pump&) { g.gross_head_min = series({50.0}); }, true},
      {"pump maximum, plant above", false, [](tarq_generator&, tarq_pump& u) { u.gross_head_max = series({80.0}); },
       true},
      {"pump startup minimum", true,
       [](tarq_generator&, tarq_pump& u) { u.startup_gross_head_min = series({40.0}); }, true},
  };
  for (const Case& c : cases) {
    // Each pass adds a separate reservoir, plant, generator and pump, so a limit set in one case
    // cannot reach the reservoir of another.
    tarq_reservoir& r = lake();
    auto* plant = new tarq_plant(c.name);  // the plant table owns it
    plant->record = TARQ_file_object_record(&sys, HKW_PLANT, c.name, plant);
    sys.generators.push_back(std::make_unique<tarq_generator>("G"));
    sys.pumps.push_back(std::make_unique<tarq_pump>("U"));
    // The system owns the units and the plant only points at them. The pointers stay valid when
    // the system's vectors grow, because the units themselves do not move.
    plant->generators.push_back(sys.generators.back().get());
    plant->pumps.push_back(sys.pumps.back().get());
    c.limit(*sys.generators.back(), *sys.pumps.back());
    if (c.plant_below) {
      // Links run downstream: from reservoir to plant when the plant draws from it, and the other
      // way round when the plant lies above.
      TARQ_link_objects(r.record, plant->record);
    } else {
      TARQ_link_objects(plant->record, r.record);
    }
    // Normal and startup limits have separate predicates, and either one is enough to need the
    // level column.
    EXPECT_EQ(reservoir_has_head_limited_plant(r) || reservoir_has_startup_head_limited_plant(r), c.level) << c.name;
  }
  build_all_steps();
  // The bound has to match the number of cases. The single build covers all four reservoirs, so
  // the level column is decided for each reservoir on its own.
  for (int i = 0; i < 4; ++i) {
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(lp().find(lp_col::kReservoirLevel, t, 0, i) >= 0, cases[i].level) << cases[i].name << " " << t;
    }
  }
  EXPECT_EQ(program_fault(), "");
}

// The plants behind a tunnel in the reservoir's slots are those of the
// tunnel's network, which the run makes at the start of an iteration.
TEST_F(ReservoirLp, PlantsBehindATunnelAreThoseOfItsNetwork) {
  tarq_reservoir& r = lake();
  ObjectRecord* tunnel = TARQ_tunnel_create(sys, "Tunnel");
  ObjectRecord* plant = TARQ_plant_create(&sys, "Behind");
  sys.generators.push_back(std::make_unique<tarq_generator>("G"));
  TARQ_plant_attach_generator(*static_cast<tarq_plant*>(plant->object), *sys.generators.back());
  sys.generators.back()->gross_head_min = series({50.0});
  TARQ_link_objects(r.record, tunnel);
  TARQ_link_objects(tunnel, plant);
  // The tunnel is linked but has no network yet, so looking for the plants behind it throws rather
  // than treating the reservoir as having none.
  EXPECT_EQ(thrown_text([&] { build_all_steps(); }), "Tunnel Tunnel belongs to no tunnel network");
  TARQ_create_tunnel_networks(sys);
  // The limit is now found through the tunnel, although no plant is linked directly to the
  // reservoir. The generator has no startup limit, so the other predicate stays false.
  EXPECT_TRUE(reservoir_has_head_limited_plant(r));
  EXPECT_FALSE(reservoir_has_startup_head_limited_plant(r));
  build_all_steps();
  EXPECT_GE(lp().find(lp_col::kReservoirLevel, 0, 0, 0), 0);
}

TEST_F(ReservoirLp, BuilderTableCallBuildsOneOrEveryReservoir) {
  lake();
  reservoir("Second").max_vol = 3.0;
  fresh_program();
  // Building a single step writes into balance rows, so they are made for all steps before the
  // first call.
  balance_rows();
  LpBuildCall call;
  call.system = &sys;
  call.step = 1;
  call.object = 1;
  EXPECT_EQ(reservoir_build_lp_call(call), 0);
  // Object 1 is the second reservoir, counted from 0, and the first one must be left untouched at
  // this step.
  EXPECT_LT(lp().find(lp_col::kReservoirStorage, 1, 0, 0), 0);
  EXPECT_GE(lp().find(lp_col::kReservoirStorage, 1, 0, 1), 0);
  // -1 stands for every reservoir.
  call.object = -1;
  call.step = 2;
  EXPECT_EQ(reservoir_build_lp_call(call), 0);
  EXPECT_GE(lp().find(lp_col::kReservoirStorage, 2, 0, 0), 0);
  EXPECT_GE(lp().find(lp_col::kReservoirStorage, 2, 0, 1), 0);
  // With two reservoirs the valid numbers are 0 and 1, so 2 is the first one out of range. It
  // throws instead of returning an error code.
  call.object = 2;
  EXPECT_EQ(thrown_text([&] { reservoir_build_lp_call(call); }), "There is no reservoir number 2 to build");
}

}  // namespace
