// What the post-processing writes into reservoirs and the gates below them,
// and how it reports their penalties: states, levels and areas with an
// elevation adjustment, water values weighted by the scenario factor,
// gate discharges, endpoint, volume, tactical and limit penalties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "records/scenario.h"
#include "results/result_pass.h"
#include "tests/results/result_pass_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {


enum ReservoirKind : int {
  kStorage = 0,
  kLevel = 1,
  kEndPenalty = 2,
  kVolumePenalty = 3,
  kTacticalPenalty = 7,
  kMaxVolPenalty = 14,
  kMinVolPenalty = 15,
  kGateDischarge = 32,
  kSpillDischarge = 33,
  kSpillSegment = 34,
  kBypassDischarge = 39,
};
enum ReservoirRowKind : int { kStorageRow = 0, kEndBalanceRow = 1 };

class ReservoirResults : public tarq_test::ResultPassModel {
 protected:
  // 100 m at 0 Mm3 to 110 m at 10 Mm3.
  tarq_reservoir& lake(const std::string& name = "Lake") {
    tarq_reservoir& r = create<tarq_reservoir>("reservoir", name);
    r.vol_head =
        std::make_unique<XY>(std::vector<std::pair<double, double>>{{0, 100}, {10, 110}}, unit::MM3, unit::METER);
    r.max_vol = 10.0;
    r.start_vol = 5.0;
    return r;
  }
};

// The factor that makes stored duals and penalty costs per scenario: 1 / p
// at the last step, 1 for a probability at or below 1e-12 or none at all.
TEST_F(ReservoirResults, ScenarioFactorIsOneOverTheLastProbability) {
  struct Case {
    std::vector<double> probability;
    double factor;
  };
  const std::vector<Case> cases = {
      {{}, 1.0},  {{0.9, 0.9, 0.25}, 4.0}, {{0.1, 0.1, 0.5}, 2.0}, {{0.5, 0.5, 0.0}, 1.0}, {{0.5, 0.5, 1e-12}, 1.0},
      {{0.5, 0.5, 2e-12}, 0.5e12},
  };
  for (const Case& c : cases) {
    if (c.probability.empty()) {
      sys()->scenarios[0]->probability.reset();
    } else {
      probability(c.probability);
    }
    EXPECT_DOUBLE_EQ(TARQ_scenario_factor(*sys(), 0), c.factor) << c.probability.size();
  }
}

// Probability 0.25 at the last step: every water value is four times its
// dual, the end-balance dual filling point n.
TEST_F(ReservoirResults, WaterValuesAreWeightedDualsWithTheEndBalanceAtTheHorizon) {
  tarq_reservoir& r = lake();
  start_program();
  probability({0.9, 0.9, 0.25});
  for (int t = 0; t < kSteps; ++t) row(10.0 * (t + 1), kStorageRow, t, 0, 0);
  row(40.0, kEndBalanceRow, 0, 0);
  update();
  EXPECT_EQ(values(*r.water_value_global_result), (std::vector<double>{40, 80, 120, 160}));
}

// With an elevation adjustment of 2 m every head is 2 m below the level of
// its volume; the linearised level keeps the adjusted start level.
TEST_F(ReservoirResults, StatesLevelsAndAreasFollowTheVolumes) {
  tarq_reservoir& flat = lake("Flat");
  tarq_reservoir& raised = lake("Raised");
  raised.elevation_adjustment = tarq_test::series({2.0});
  start_program();
  for (int r = 0; r < 2; ++r) {
    for (int t = 0; t < kSteps; ++t) {
      column(6.0 + t, 0.0, kStorage, t, 0, r);
      column(111.0 + t, 0.0, kLevel, t, 0, r);
    }
  }
  update();
  for (tarq_reservoir* r : {&flat, &raised}) {
    const double adjustment = reservoir_adjustment(*r);
    EXPECT_EQ(values(*r->storage), (std::vector<double>{0, 6, 7, 8})) << r->name;
    EXPECT_EQ(values(*r->head), (std::vector<double>{105, 106, 107, 108})) << r->name;
    for (int t = 1; t <= kSteps; ++t) {
      EXPECT_DOUBLE_EQ(r->head->get_value(t, 0), reservoir_level_from_volume(*r, 5.0 + t) - adjustment);
    }
    // The area series holds no end state: the area after the last step is
    // not kept.
    ASSERT_EQ(r->area->point_count(), kSteps);
    for (int t = 0; t < kSteps; ++t) {
      EXPECT_DOUBLE_EQ(r->area->get_value(t, 0), reservoir_surface_area(*r, r->head->get_value(t, 0), false));
    }
    EXPECT_EQ(values(*r->linearized_level), (std::vector<double>{105 + adjustment, 111, 112, 113})) << r->name;
  }
}

// Each scenario's pass writes its own row; a series without a row for the
// scenario is left alone rather than written into another scenario's row.
TEST_F(ReservoirResults, EachScenarioWritesOnlyItsOwnRow) {
  ASSERT_NE(TARQ_get_scenario(sys(), 2), nullptr);
  tarq_reservoir& r = lake("Lake");
  tarq_reservoir& narrow = lake("Narrow");
  start_program();
  narrow.storage = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, unit::MM3, kSteps + 1, true);
  for (int s = 0; s < 2; ++s) {
    for (int t = 0; t < kSteps; ++t) {
      column(1.0 + t + 3 * s, 0.0, kStorage, t, s, 0);
      column(1.0 + t + 3 * s, 0.0, kStorage, t, s, 1);
    }
  }
  update(1);
  EXPECT_EQ(values(*r.storage, 0), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(values(*r.storage, 1), (std::vector<double>{0, 4, 5, 6}));
  EXPECT_EQ(values(*narrow.storage, 0), (std::vector<double>{0, 0, 0, 0}));
  update(0);
  EXPECT_EQ(values(*r.storage, 0), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(values(*narrow.storage, 0), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(ReservoirResults, MissingColumnsAndRowsKeepWhatTheSeriesHeld) {
  tarq_reservoir& r = lake();
  start_program();
  r.storage->set_value(2, 0, 9.0);
  r.water_value_global_result->set_value(1, 0, 3.0);
  column(6.0, 0.0, kStorage, 0, 0, 0);
  update();
  EXPECT_EQ(values(*r.storage), (std::vector<double>{0, 6, 9, 0}));
  EXPECT_EQ(values(*r.water_value_global_result), (std::vector<double>{0, 3, 0, 0}));
}

// Gates below a reservoir add their discharge in m3/s: ordinary gates the
// sum of their segments, bypass gates their bypass segments (or the
// ordinary ones), spill gates their spill column with its cost.
TEST_F(ReservoirResults, GatesBelowTheReservoirAddTheirDischarge) {
  lake("Upper");
  lake("Lower");
  tarq_gate& ordinary = create<tarq_gate>("gate", "Ordinary");
  tarq_gate& bypass = create<tarq_gate>("gate", "Bypass");
  tarq_gate& spill = create<tarq_gate>("gate", "Spill");
  relate("reservoir", "Upper", "gate", "Ordinary");
  relate("reservoir", "Lower", "gate", "Ordinary");
  relate("reservoir", "Upper", "gate", "Bypass");
  relate("reservoir", "Upper", "gate", "Spill");
  ordinary.special_type = 0;
  bypass.special_type = 2;
  spill.special_type = 1;
  start_program();
  const int g_ordinary = ordinary.record->index;
  const int g_bypass = bypass.record->index;
  const int g_spill = spill.record->index;
  // 0.0036 Mm3 over an hour is 1 m3/s.
  column(0.0036, 0.0, kGateDischarge, 0, 0, g_ordinary, 0);
  column(0.0072, 0.0, kGateDischarge, 0, 0, g_ordinary, 1);
  column(0.0036, 0.0, kGateDischarge, 1, 0, g_bypass, 0);
  column(0.0108, 0.0, kBypassDischarge, 2, 0, g_bypass, 0);
  column(0.0036, 0.0, kGateDischarge, 2, 0, g_bypass, 0);
  column(0.0072, 50.0, kSpillDischarge, 0, 0, g_spill);
  column(0.5, 7.0, kSpillSegment, 0, 0, g_spill, 0);
  column(0.25, 4.0, kSpillSegment, 0, 0, g_spill, 1);
  update();
  // The ordinary gate is below both reservoirs: it gets both sums.
  EXPECT_NEAR(ordinary.discharge->get_value(0, 0), 6.0, 1e-9);
  EXPECT_NEAR(bypass.discharge->get_value(1, 0), 1.0, 1e-9);
  EXPECT_NEAR(bypass.discharge->get_value(2, 0), 3.0, 1e-9);
  EXPECT_NEAR(spill.discharge->get_value(0, 0), 2.0, 1e-9);
  EXPECT_NEAR(spill.spill_penalty->get_value(0, 0), 50.0 * 0.0072 + 7.0 * 0.5 + 4.0 * 0.25, 1e-9);
  EXPECT_DOUBLE_EQ(spill.spill_penalty->get_value(1, 0), 0.0);
}

// Penalties above 1e-6 are stored and counted, then reported as a summary
// with the log name and one message per reservoir (and step).
TEST_F(ReservoirResults, EndpointAndVolumePenaltiesAreStoredCountedAndReported) {
  sys()->settings->rsv_penalty_flag = 1;
  tarq_reservoir& r = lake();
  start_program();
  r.penalty->set_value(0, 0, 99.0);  // cleared before the solution is read
  column(5.0, 0.0, kEndPenalty, 2, 0, 0, 1);
  column(1e-6, 0.0, kEndPenalty, 2, 0, 0, 0);
  column(0.5, 0.0, kVolumePenalty, 1, 0, 0, 0);
  column(0.75, 0.0, kVolumePenalty, 1, 0, 0, 1);
  update();
  EXPECT_EQ(values(*r.endpoint_penalty), (std::vector<double>{0, 0, 5}));
  EXPECT_EQ(values(*r.penalty), (std::vector<double>{0, 0.75, 0}));  // the later direction stands
  EXPECT_EQ(printed(1023), (std::vector<std::string>{"Endpoint penalties are used 1 times. See run.log.\n"}));
  EXPECT_EQ(printed(3233), (std::vector<std::string>{"Endpoint penalty are used on Lake. Penalty value   5.00 MM3\n"}));
  EXPECT_EQ(printed(1024), (std::vector<std::string>{"Reservoir penalties are used 2 times. See run.log.\n"}));
  EXPECT_EQ(printed(3234),
            (std::vector<std::string>{"Reservoir penalty are used at t = 1/3 01:00, on Lake. Penalty value   0.75 MM3\n"}));
}

TEST_F(ReservoirResults, WithoutThePenaltyFlagNothingIsClearedOrCounted) {
  sys()->settings->rsv_penalty_flag = 0;
  tarq_reservoir& r = lake();
  start_program();
  r.penalty->set_value(0, 0, 99.0);
  column(5.0, 0.0, kEndPenalty, 2, 0, 0, 1);
  update();
  EXPECT_EQ(values(*r.penalty), (std::vector<double>{99, 0, 0}));
  EXPECT_EQ(message(1023).use_count, 0);
}

// Thirteen tactical violations: ten messages, then the cut-off line; the
// next reservoir starts counting again. A value of 0 is written but not
// counted.
TEST_F(ReservoirResults, TacticalReportsStopAfterTenPerReservoir) {
  sys()->time_resolution = tarq_test::hourly_axis(13);
  tarq_reservoir& first = lake("First");
  tarq_reservoir& second = lake("Second");
  first.tactical_cost_max = tarq_test::series({10.0});
  second.tactical_cost_min = tarq_test::series({10.0});
  start_program();
  first.tactical_penalty_up.reset();  // made by the pass when missing
  for (int t = 0; t < 13; ++t) column(1.0 + t, 0.0, kTacticalPenalty, t, 0, 0, 1);
  column(0.0, 0.0, kTacticalPenalty, 0, 0, 1, 0);
  column(2.5, 0.0, kTacticalPenalty, 1, 0, 1, 0);
  second.tactical_penalty_down->set_value(0, 0, 7.0);
  update();
  EXPECT_DOUBLE_EQ(second.tactical_penalty_down->get_value(0, 0), 0.0);
  ASSERT_NE(first.tactical_penalty_up, nullptr);
  EXPECT_EQ(first.tactical_penalty_up->point_count(), 13);
  EXPECT_EQ(first.tactical_penalty_up->y_unit, unit::MM3);
  EXPECT_DOUBLE_EQ(first.tactical_penalty_up->get_value(12, 0), 13.0);
  EXPECT_EQ(printed(1042), (std::vector<std::string>{"Reservoir tactical penalties are used 14 times. See run.log.\n"}));
  ASSERT_EQ(printed(3248).size(), 11u);
  EXPECT_EQ(printed(3248)[0], "Reservoir First :Tactical penalty is used at t = 1/3 00:00. Penalty value   1.00 MM3\n");
  EXPECT_EQ(printed(3248)[9], "Reservoir First :Tactical penalty is used at t = 1/3 09:00. Penalty value  10.00 MM3\n");
  EXPECT_EQ(printed(3248)[10],
            "Reservoir Second :Tactical penalty is used at t = 1/3 01:00. Penalty value   2.50 MM3\n");
  EXPECT_EQ(printed(1086),
            (std::vector<std::string>{"Remaining time steps with tactical penalty violations are not written to the log "
                                      "for this reservoir.\n"}));
}

// Broken limits above 1e-6 are counted with the largest of them; 1e-7 is
// neither.
TEST_F(ReservoirResults, BrokenLimitsAreWarnedWithTheirCountAndLargestViolation) {
  tarq_reservoir& r = lake();
  r.max_vol_constr = tarq_test::series({8.0});
  start_program();
  column(0.5, 0.0, kMaxVolPenalty, 0, 0, 0);
  column(1e-7, 0.0, kMaxVolPenalty, 1, 0, 0);
  column(0.25, 0.0, kMaxVolPenalty, 2, 0, 0);
  column(1e-7, 0.0, kMinVolPenalty, 0, 0, 0);
  update();
  EXPECT_EQ(printed(3338), (std::vector<std::string>{"Maximum reservoir limits are broken 2 time(s) for reservoir "
                                                     "Lake. Maximal violation is 0.50 Mm3\n"}));
}

}  // namespace
