// A run builds the activation terms of a plant that delivers reserve with an
// activation time: the one-plant example with 8 MW of FCR_N up scheduled on
// its larger unit; and a reservoir run low by a plant that holds FRR up,
// fed directly or through a tunnel, on steps of 15 minutes to 2 hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "lp/lp_kind_names.h"
#include "lp/lp_matrix.h"
#include "records/reservoir/reservoir.h"
#include "tests/e2e/example_run.h"
#include "tests/support/catalogue_entry.h"

namespace {

class ReserveActivationRun : public e2e::ExampleRun {
 protected:
  // Plant_G2 holds 8 MW of FCR_N up at every step, half of which is
  // expected to be activated; the plant's activation time of that type is
  // `hours` (below 0: the global setting, which is 0).
  void load_with_reserve(double hours) {
    load_path(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.yaml");
    ASSERT_TRUE(command("set reserve_activation_factor 0.5 /fcr_n /up"));
    const int generator = TarqGetObjectIndex(lib, "generator", "Plant_G2");
    set_flagged(generator, "fcr_n_up_schedule", 8.0);
    set_flagged(generator, "fcr_n_up_schedule_flag", 1.0);
    const int plant = TarqGetObjectIndex(lib, "plant", "Plant");
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, plant, TarqGetAttributeIndex(lib, "plant", "fcr_n_up_activation_time"),
                                       hours));
  }
  void set_flagged(int object, const char* attribute, double value) {
    const int t[] = {0};
    const double row[] = {value};
    const double* y[] = {row};
    ASSERT_TRUE(TarqSetTxyAttribute(lib, object, TarqGetAttributeIndex(lib, "generator", attribute),
                                    "20240304000000000", 1, 1, t, y))
        << attribute;
  }
  // Columns of the solved program that price activated reserve the
  // reservoirs could not hold: one per activation row.
  long activation_penalties() const {
    const auto& kinds = sys().lp_matrix->column_kinds;
    return std::count(kinds.begin(), kinds.end(), lp_col::kReservePlantActivationPenalty.number);
  }
};

TEST_F(ReserveActivationRun, APlantWithAnActivationTimeGetsItsTermsInTheRun) {
  load_with_reserve(1.0);
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_GT(activation_penalties(), 0);
}

TEST_F(ReserveActivationRun, WithoutAnActivationTimeThereAreNoTerms) {
  load_with_reserve(-1.0);
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(activation_penalties(), 0);
}

// Lake (40 Mm3 between 90 and 100 m, from 90.01 m: 0.04 Mm3; 30 m3/s in;
// its water worth 10000 per Mm3 at the end) feeds a plant of one generator
// (10-40 MW) selling at 100, directly or through tunnel T1 (start 80 m,
// loss factor 0.0001). The plant holds the reserve group's 10 MW of FRR up
// (penalty 500), half of which is expected to be activated for 2 hours.
//
// By hand: E, the energy of a Mm3 at the unit's best point at 90.01 m, is
// about 32.0 MW from 40 m3/s (93 % turbine, 98 % generator, 0.48 m of loss
// in the plant) over 3.6 x 40: 222.3 MWh per Mm3; through the tunnel its
// 0.16 m more of loss lowers E by under 0.2 %. A MW of FRR up at step t
// activated at 0.5 takes 0.5 x c / E Mm3 out of Lake by step i, c the
// hours of the 2 from t's start that have passed at i's end: the same
// 0.5 / E per hour on every step length. The plan sells all the water it
// can (100 x E is about 22230 per Mm3), so Lake ends low: the rows of the
// last step want 5 x c / E Mm3 left for each of the k steps of the last 2
// hours, and each Mm3 short costs 10000 (the default activation penalty).
// Keeping a Mm3 saves 10000 for each row it meets plus its end value of
// 10000: worth it while two rows or more fall short, not for the last one.
// So Lake ends at the second-largest claim and the largest pays its
// difference, 5 x min(h, 2) / E Mm3: 50000 x min(h, 2) / E. On 2-hour steps
// the one row is paid whole: 100000 / E. A gate on the tunnel, half open
// from 02:00, changes none of this; the incremental iterations keep the gate
// positions of the plan, which the activation terms must load too.
struct ActCase {
  int minutes;
  bool tunnel;
  bool gated = false;
};
void PrintTo(const ActCase& c, std::ostream* out) {
  *out << c.minutes << " min" << (c.tunnel ? ", tunnel" : "") << (c.gated ? ", gated" : "");
}

std::string act_model(const ActCase& c) {
  const std::string unit = c.minutes % 60 == 0 ? "hour" : "minute";
  const int length = c.minutes % 60 == 0 ? c.minutes / 60 : c.minutes;
  std::string text = R"(time:
  starttime: "2024-03-04 00:00:00"
  endtime: "2024-03-04 04:00:00"
  timeunit: )" + unit + R"(
  timeresolution: {"2024-03-04 00:00:00": )" + std::to_string(length) + R"(}
model:
  reservoir:
    Lake:
      max_vol: 40
      lrl: 90
      hrl: 100
      vol_head: {ref: 0, x: [0, 40, 44], y: [90, 100, 101]}
      start_head: 90.01
      inflow: {"2024-03-04 00:00:00": 30}
      water_value_input:
        - {ref: 0, x: [0], y: [10000]}
  plant:
    Plant:
      outlet_line: 0
      main_loss: [0.0002]
      penstock_loss: [0.0001]
      frr_up_activation_time: 2
      frr_up_activation_factor: {"2024-03-04 00:00:00": 0.5}
  generator:
    Plant_G1:
      penstock: 1
      p_min: 10
      p_max: 40
      p_nom: 40
      gen_eff_curve: {ref: 0, x: [0, 50], y: [97, 98.5]}
      turb_eff_curves:
        - {ref: 90, x: [18, 40, 62], y: [83, 93, 89]}
        - {ref: 100, x: [18, 40, 62], y: [84, 94, 90]}
  market:
    Spot:
      sale_price: {"2024-03-04 00:00:00": 100}
      buy_price: {"2024-03-04 00:00:00": 100.1}
  reserve_group:
    Grid:
      frr_up_obligation: {"2024-03-04 00:00:00": 10}
      frr_penalty_cost: {"2024-03-04 00:00:00": 500}
)";
  if (c.tunnel) text += "  tunnel:\n    T1:\n      start_height: 80\n      end_height: 70\n      loss_factor: 0.0001\n";
  if (c.gated) {
    text += R"(      gate_opening_curve: {ref: 0, x: [0, 1, 2], y: [0, 0.5, 1]}
      gate_opening_schedule: {"2024-03-04 00:00:00": 2, "2024-03-04 02:00:00": 1}
)";
  }
  text += "connections:\n";
  text += c.tunnel ? "  - {from: Lake, to: T1}\n  - {from: T1, to: Plant}\n" : "  - {from: Lake, to: Plant}\n";
  return text + "  - {from: Plant, to: Plant_G1}\n  - {from: Plant_G1, to: Grid}\n";
}

class ActivationThroughSteps : public e2e::ExampleRun, public ::testing::WithParamInterface<ActCase> {
 protected:
  // The coefficient of the plant's FRR up delivery at t in the lower
  // activation row of Lake at (t, i), 0 without the row or the term.
  double activation_term(int t, int i) const {
    const int row = tarq_test::catalogue_number(sys(), false, lp_row::kReservePlantActivation.number,
                                                {t, 0, i, 0, 0, 4, 1});
    const int column = tarq_test::catalogue_number(sys(), true, lp_col::kReserveGeneratorDelivery.number,
                                                   {t, 0, 0, 0, 0, 4});
    return row >= 0 && column >= 0 ? coefficient(row, column) : 0.0;
  }
};

TEST_P(ActivationThroughSteps, EveryRowTakesHalfAMegawattOverEAnHourAndTheLowEndPays) {
  const ActCase& c = GetParam();
  use_plugin_folder();
  TarqYaml::LoadFromString(lib, act_model(c), false);
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);

  const double E = object<tarq_reservoir>("reservoir", "Lake").energy_conversion_factor;
  if (c.tunnel) {
    EXPECT_LT(E, 222.3);
    EXPECT_GT(E, 222.3 * 0.998);
  } else {
    EXPECT_NEAR(E, 222.3, 0.1);
  }
  const double h = c.minutes / 60.0;
  const int steps = 240 / c.minutes;
  for (int t = 0; t < steps; ++t) {
    for (int i = t; i < steps && (i - t) * h < 2.0; ++i) {
      const double hours = std::min(2.0, (i - t + 1) * h);
      EXPECT_NEAR(-activation_term(t, i) / (0.5 * hours), 1.0 / E, 1e-6 / E) << "row (" << t << ", " << i << ")";
    }
  }
  EXPECT_NEAR(objective_part("reserve_activation_penalty"), 50000.0 * std::min(h, 2.0) / E, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Act, ActivationThroughSteps,
                         ::testing::Values(ActCase{15, false}, ActCase{15, true}, ActCase{30, false},
                                           ActCase{30, true}, ActCase{60, false}, ActCase{60, true},
                                           ActCase{120, false}, ActCase{120, true}, ActCase{60, true, true}));

}  // namespace
