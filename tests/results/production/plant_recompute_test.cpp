// Plant recomputation after a solve: the segment filling check and its
// report, an unavailable plant, units whose written power follows their
// written flow below their turn-off limits too, and the effective head of a
// pump plant.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/global_settings.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_production.h"
#include "objects/needle/needle_comb_units.h"
#include "records/needle/needle_combination.h"
#include "results/production/plant_recompute.h"
#include "tests/results/results_model.h"

namespace {

constexpr double kHead = 100.0;

class PlantRecompute : public tarq_test::ResultsModel {
 protected:
  PlantRecompute() : lake(reservoir("Lake")), station(plant("Station")) {
    lake.vol_head = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, kHead}, {100.0, kHead}},
                                         unit::MM3, 102);
    lake.storage = series({50, 50, 50, 50});
    link(lake, station);
    sys.settings->plant_code = 0;
  }
  // A generator whose turbine runs 2 to 10 m3/s at the head, from 20 % to
  // 90 % efficiency.
  tarq_generator& turbine(const std::string& name) {
    tarq_generator& g = generator(station, name);
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{2.0, 10.0}, std::vector<double>{20.0, 90.0}, 108,
                                                103, kHead));
    g.p_max = 100.0;
    return g;
  }
  // A discharge segment of unit u at step t with bounds [0, ub], its value
  // and its slope in the unit's P-Q relation row.
  void segment(int t, int u, int k, double ub, double value, double slope) {
    const int c = column(value, lp_col::kGeneratorDischargeSegment, t, 0, 0, u, k);
    LpBuilder lp(sys);
    lp.set_bounds(c, 0.0, ub);
    lp.add_element(lp.find_or_add(lp_row::kPQRelation, t, 0, 0, u), c, slope);
  }
  // A Pelton generator whose needle combination 0 runs 1 to 2 m3/s and
  // combination 1 runs 3 to 4 m3/s, both at 90 %.
  tarq_generator& pelton(const std::string& name) {
    tarq_generator& g = generator(station, name);
    g.type = kPeltonGeneratorType;
    for (int i = 0; i < 2; ++i) {
      sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>(name + "_N" + std::to_string(i)));
      tarq_needle_comb& comb = *sys.needle_combs.back();
      comb.p_max = 100.0;
      comb.turb_eff_curves = std::make_unique<XYN>();
      comb.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{1.0 + 2 * i, 2.0 + 2 * i},
                                                     std::vector<double>{90.0, 90.0}, 108, 103, kHead));
      connect(g, comb);
    }
    return g;
  }
  void recompute(int t = -1) { TARQ_plant_recompute_steps(&sys, station.record, x(), t, 0); }
  double production_at(tarq_generator& g, double q) {
    return TARQ_generator_production_from_discharge(&g, &sys, kHead, q);
  }

  tarq_reservoir& lake;
  tarq_plant& station;
};

// A later segment used while an earlier one of another slope is less than
// 99 % full is a fault; the first segment never is, nor a later one of the
// same slope.
TEST_F(PlantRecompute, SegmentFillingFaults) {
  turbine("G1");
  segment(0, 0, 0, 5.0, 2.0, 9.0);  // 40 % full, then a segment of equal slope
  segment(0, 0, 1, 5.0, 3.0, 9.0);
  segment(1, 0, 0, 5.0, 2.0, 9.0);  // 40 % full, then one of another slope: a fault
  segment(1, 0, 1, 5.0, 3.0, 8.0);
  segment(2, 0, 0, 5.0, 4.98, 9.0);  // 99.6 % full: in order
  segment(2, 0, 1, 5.0, 3.0, 8.0);
  station.times_of_wrong_pq_uploading = 5;
  recompute(0);
  EXPECT_EQ(station.times_of_wrong_pq_uploading, 0);
  EXPECT_TRUE(printed(1231).empty());

  sys.settings->simple_pq_recovery = 1;
  recompute();
  EXPECT_EQ(station.times_of_wrong_pq_uploading, 1);
  EXPECT_EQ(values(station.incorrect_pq_uploading), (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(printed(1231), (std::vector<std::string>{
                               "Incorrect PQ curve uploading from optimization occurs 1 times at plant Station "
                               "starting at 2026 1/3 01:00.\nCheck plant production unbalance and restrictions on "
                               "bypass gates or reservoirs.\n"}));
  EXPECT_EQ(printed(1080).size(), 1u);
  EXPECT_DOUBLE_EQ(station.solver_discharge->get_value(1, 0), 5.0);
}

// An unavailable plant ends with zeros whatever the solution holds.
TEST_F(PlantRecompute, UnavailablePlantEndsWithZeros) {
  tarq_generator& g = turbine("G1");
  station.maintenance_flag = series({0, 1, 0});
  for (int t = 0; t < 3; ++t) {
    segment(t, 0, 0, 10.0, 5.0, 9.0);
    column(4.0, lp_col::kGeneratorProduction, t, 0, 0, 0);
  }
  recompute();
  EXPECT_DOUBLE_EQ(g.solver_discharge->get_value(0, 0), 5.0);
  EXPECT_DOUBLE_EQ(g.solver_production->get_value(0, 0), 4.0);
  for (auto* slot : {&g.discharge, &g.solver_discharge, &g.production, &g.solver_production, &station.discharge,
                     &station.production}) {
    EXPECT_EQ((*slot)->get_value(1, 0), 0.0);
  }
}

// In the full description a committed generator keeps its solver discharge
// however small, and its production is not turned off. A free Pelton
// generator at the same discharge (half the smallest discharge of its needle
// combinations, its turn-off limit) runs all the same: the water the
// solution moved through it stays its discharge, and it produces what that
// discharge gives on its nearest needle combination (the first, 1 to 2 m3/s
// at 90 %): 9.81e-3 x 0.5 x 100 x 0.9 = 0.441450 MW.
TEST_F(PlantRecompute, CommittedGeneratorKeepsItsSolverDischarge) {
  tarq_generator& committed = pelton("G1");
  tarq_generator& free = pelton("G2");
  committed.committed_in = series({1, 1, 1});
  committed.committed_work = series({1, 1, 1});
  TARQ_build_needle_comb_unit_table(&sys);
  for (int u = 0; u < 2; ++u) segment(0, u, 0, 10.0, 0.5, 9.0);
  recompute(0);
  EXPECT_DOUBLE_EQ(committed.discharge->get_value(0, 0), 0.5);
  EXPECT_NEAR(committed.production->get_value(0, 0), 0.44145, 1e-9);
  EXPECT_EQ(committed.committed_out->get_value(0, 0), 1.0);  // its first needle combination
  EXPECT_DOUBLE_EQ(free.discharge->get_value(0, 0), 0.5);
  EXPECT_NEAR(free.production->get_value(0, 0), 0.44145, 1e-9);
  EXPECT_EQ(free.committed_out->get_value(0, 0), 1.0);
  EXPECT_DOUBLE_EQ(station.discharge->get_value(0, 0), 1.0);
  EXPECT_DOUBLE_EQ(station.solver_discharge->get_value(0, 0), 1.0);
  EXPECT_NEAR(station.prod_unbalance->get_value(0, 0), 2 * 0.44145, 1e-9);
}

// In the full description every unit the solution moves water through runs
// and is written with the power of that flow at its head, below its turn-off
// limit as above it: its discharge or upflow stays the solution's (the
// reservoirs' storage holds it), and what it produces or consumes is the
// physics of that flow. Head 100 m, no losses, g = 9.81:
//   generator, turbine 90 % flat over 2-10 m3/s (turns off below 1 m3/s):
//     P = 9.81e-3 x Q x 100 x 0.9;  Q 0.8 -> 0.70632 MW, Q 6 -> 5.2974 MW
//   pump, 80 % flat over 4-20 m3/s, p_min 5 MW (turns off below it):
//     P = 9.81e-3 x Q x 100 / 0.8;  Q 1 -> 1.22625 MW, Q 10 -> 12.2625 MW
// The solver's 7 MW at step 0 against the recomputed 0.70632 is the plant's
// production unbalance.
TEST_F(PlantRecompute, WrittenPowerIsThePhysicsOfTheWrittenFlowBelowTheTurnOffLimitsToo) {
  tarq_generator& g = generator(station, "G1");
  g.turb_eff_curves = std::make_unique<XYN>();
  g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{2.0, 10.0}, std::vector<double>{90.0, 90.0}, 108,
                                              103, kHead));
  g.p_min = 1.0;
  g.p_max = 100.0;
  tarq_pump& p = pump(station, "P1");
  p.turb_eff_curves = std::make_unique<XYN>();
  p.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{4.0, 20.0}, std::vector<double>{80.0, 80.0}, 108,
                                              103, kHead));
  p.p_min = 5.0;
  p.p_max = 50.0;
  segment(0, 0, 0, 10.0, 0.8, 9.0);                               // below the generator's limit
  column(0.0036, lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 0);  // 1 m3/s over the hour: below the pump's
  column(7.0, lp_col::kGeneratorProduction, 0, 0, 0, 0);
  segment(1, 0, 0, 10.0, 6.0, 9.0);
  column(0.036, lp_col::kPumpDischargeSegment, 1, 0, 0, 0, 0);  // 10 m3/s
  recompute();
  const struct {
    const char* unit;
    int t;
    const std::unique_ptr<TimeSeries>* flow;
    const std::unique_ptr<TimeSeries>* power;
    const std::unique_ptr<TimeSeries>* running;
    double expected_flow;
    double expected_power;
  } cases[] = {
      {"generator below its limit", 0, &g.discharge, &g.production, &g.committed_out, 0.8, 0.70632},
      {"generator above it", 1, &g.discharge, &g.production, &g.committed_out, 6.0, 5.2974},
      {"pump below its limit", 0, &p.upflow, &p.consumption, &p.committed_out, 1.0, 1.22625},
      {"pump above it", 1, &p.upflow, &p.consumption, &p.committed_out, 10.0, 12.2625},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_NEAR((*c.flow)->get_value(c.t, 0), c.expected_flow, 1e-9);
    EXPECT_NEAR((*c.power)->get_value(c.t, 0), c.expected_power, 1e-9);
    EXPECT_EQ((*c.running)->get_value(c.t, 0), 1.0);
  }
  EXPECT_DOUBLE_EQ(station.discharge->get_value(0, 0), 0.8);
  EXPECT_NEAR(station.upflow->get_value(0, 0), 1.0, 1e-9);
  EXPECT_NEAR(station.production->get_value(0, 0), 0.70632, 1e-9);
  EXPECT_NEAR(station.consumption->get_value(0, 0), 1.22625, 1e-9);
  EXPECT_NEAR(station.prod_unbalance->get_value(0, 0), 0.70632 - 7.0, 1e-9);
}

// Pumps alone: the largest pump head is the plant's effective head. The
// pumps' negative flows make their penstock losses raise their heads.
TEST_F(PlantRecompute, PumpPlantTakesTheLargestPumpHead) {
  sys.settings->plant_code = 2;
  station.penstock_loss = {0.01, 0.02};
  tarq_pump& first = pump(station, "P1");
  tarq_pump& second = pump(station, "P2");
  first.penstock = 1;
  second.penstock = 2;
  for (tarq_pump* unit : {&first, &second}) {
    unit->turb_eff_curves = std::make_unique<XYN>();
    unit->turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{1.0, 20.0}, std::vector<double>{80.0, 80.0},
                                                    108, 103, kHead));
  }
  column(0.036, lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 0);  // 10 m3/s over the hour
  column(0.018, lp_col::kPumpDischargeSegment, 0, 0, 0, 1, 0);  // 5 m3/s
  recompute(0);
  EXPECT_NEAR(first.upflow->get_value(0, 0), 10.0, 1e-9);
  EXPECT_NEAR(first.eff_head->get_value(0, 0), kHead + 1.0, 1e-9);
  EXPECT_NEAR(second.eff_head->get_value(0, 0), kHead + 0.5, 1e-9);
  EXPECT_NEAR(station.eff_head->get_value(0, 0), kHead + 1.0, 1e-9);
  EXPECT_NEAR(station.head_loss->get_value(0, 0), -1.0, 1e-9);
  EXPECT_NEAR(station.upflow->get_value(0, 0), 15.0, 1e-9);
}

}  // namespace
