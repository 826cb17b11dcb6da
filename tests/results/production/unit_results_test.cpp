// Unit results after a solve: reserve deliveries of Pelton generators,
// droop and the physical FCR capacity it allows, pumps that pump, start
// perturbation costs and the safe-mode report of a long row description.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/global_settings.h"
#include "lp/lp_matrix.h"
#include "records/needle/needle_combination.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_type_names.h"
#include "results/penalties/unit_schedule_penalties.h"
#include "results/penalties/universal_penalty_report.h"
#include "results/production/unit_reserve_results.h"
#include "tests/results/results_model.h"

namespace {

class UnitResults : public tarq_test::ResultsModel {
 protected:
  UnitResults() : station(plant("Station")) { sys.settings->fcr_n_band = 0.1; }
  tarq_generator& pelton(const std::string& name) {
    tarq_generator& g = generator(station, name);
    g.type = kPeltonGeneratorType;
    for (int i = 0; i < 2; ++i) {
      sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>(name + "_N" + std::to_string(i)));
      connect(g, *sys.needle_combs.back());
    }
    return g;
  }
  void reserve_results(int t = 0) { TARQ_plant_reserve_results(&sys, station, t, 0, x()); }

  tarq_plant& station;
};

// A Pelton generator that does not run reads no delivery but RR_UP, summed
// over its needle combinations; one that runs reads its running combination.
TEST_F(UnitResults, PeltonGeneratorReadsItsRunningNeedleCombination) {
  tarq_generator& g = pelton("G1");
  g.committed_out = series({0, 2, 0});
  for (int t = 0; t < 2; ++t) {
    for (int j = 0; j < 2; ++j) {
      column(5.0 + j, lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, j, kFcrNUp);
      column(2.0 + j, lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, j, kRrUp);
    }
  }
  reserve_results(0);
  reserve_results(1);
  EXPECT_EQ(values(g.fcr_n_up_delivery), (std::vector<double>{0.0, 6.0, 0.0}));
  EXPECT_EQ(values(g.rr_up_delivery), (std::vector<double>{5.0, 3.0, 0.0}));
}

// The droop comes from the inverse-droop column: 0 gives droop 0 and no
// physical FCR, 0.1 a droop of 10, which allows 2 x 0.1 x 100 / 10 MW of
// FCR-N; the headroom to "p_max" limits it too.
TEST_F(UnitResults, DroopLimitsThePhysicalFcr) {
  struct Case {
    double inverse_droop;
    double production;
    double droop;
    double fcr_n_up;
  };
  const Case cases[] = {{0.0, 50.0, 0.0, 0.0}, {0.1, 50.0, 10.0, 2.0}, {0.1, 99.5, 10.0, 0.5}};
  tarq_generator& g = generator(station, "G1");
  g.p_nom = g.p_max = 100.0;
  g.committed_out = series({1, 1, 1});
  for (const Case& c : cases) {
    fresh_program();
    g.production = series({c.production, 0, 0});
    column(c.inverse_droop, lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0);
    reserve_results();
    EXPECT_EQ(g.droop_result->get_value(0, 0), c.droop) << c.inverse_droop;
    EXPECT_EQ(g.fcr_d_up_droop_result->get_value(0, 0), c.droop) << c.inverse_droop;
    EXPECT_NEAR(g.fcr_n_up_delivery_physical->get_value(0, 0), c.fcr_n_up, 1e-12) << c.inverse_droop;
  }
}

// A pump that pumps holds no physical FCR; one that stands still can take
// up consumption for FCR-N down.
TEST_F(UnitResults, PumpingPumpHasNoPhysicalFcr) {
  tarq_pump& p = pump(station, "P1");
  p.p_nom = p.p_max = 20.0;
  p.upflow = series({3.0, 0.0, 0.0});
  for (int t = 0; t < 2; ++t) column(0.1, lp_col::kPumpInverseDroop, t, 0, 0, 0, 0);
  reserve_results(0);
  reserve_results(1);
  EXPECT_EQ(p.droop_result->get_value(0, 0), 10.0);
  EXPECT_EQ(p.fcr_n_down_delivery_physical->get_value(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(p.fcr_n_down_delivery_physical->get_value(1, 0), 0.4);
}

// A tenth of the start cost, up from 0.5 on, down below; nothing for 0, 1
// or a binary column.
TEST_F(UnitResults, StartPerturbationOfFractionalOnOffValues) {
  set_axis(6, 4);
  fresh_program();
  tarq_generator& g = generator(station, "G1");
  g.startcost_const = 100.0;
  const double fractions[] = {0.0, 1.0, 0.5, 0.3, 0.7, 0.5};
  for (int t = 0; t < 6; ++t) column(fractions[t], lp_col::kGenOnOff, t, 0, 0, 0);
  sys.lp_matrix->set_var_type(LpBuilder(sys).find(lp_col::kGenOnOff, 5, 0, 0, 0), 'B');
  TARQ_start_perturbation_costs(&sys, x(), 0);
  const double up[] = {0.0, 0.0, 10.0, 0.0, 10.0, 0.0};
  const double down[] = {0.0, 0.0, 0.0, 10.0, 0.0, 0.0};
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(g.start_perturbation_up.get(t, 0), up[t]) << t;
    EXPECT_EQ(g.start_perturbation_down.get(t, 0), down[t]) << t;
  }
}

// Violated rows are reported in row order per direction. An index text of
// 2000 characters is cut so that the message keeps within the message limit
// instead of refusing to print.
TEST_F(UnitResults, SafeModeReport) {
  LpBuilder lp(sys);
  lp.find_or_add(lp_row::kPQRelation, 0, 0, 0, 0);
  lp.find_or_add(lp_row::kPQRelation, 1, 0, 0, 0);
  for (int row = 0; row < 2; ++row) {
    column(row == 1 ? 2.5 : 0.0, lp_col::kUniversalPenalty, row, kLpUp);
    column(row == 0 ? 0.25 : 0.0, lp_col::kUniversalPenalty, row, kLpDown);
  }
  EXPECT_EQ(TARQ_universal_penalty_report(&sys, x()), 0);
  EXPECT_EQ(printed(1075), (std::vector<std::string>{
                               "Safe mode: P-Q relation row C2 is violated in upward direction by 2.5000000000. Row "
                               "idexes: time step: <1>, Scenario: <0>, plant: <Station>, generator: <0>, \n"}));
  EXPECT_EQ(printed(1076).size(), 1u);

  const std::string index = TARQ_safe_mode_index_text(&sys, 1075, "P-Q relation row", 1, 2.5, std::string(2000, 'i'));
  TARQ_mess_print_mess(&sys, 1075, "P-Q relation row", 1, 2.5, index.c_str());
  EXPECT_EQ(printed(1075).back().size(), 999u);
}

}  // namespace
