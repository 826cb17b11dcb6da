// A plant owned in part is planned, simulated and bid at its share, and
// every run leaves its input as given: the document "print yaml
// /input_only" is the same before and after each run, and a copy written
// after the runs, read back and run, plans as the original did.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "api/tarq_lib_system.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/e2e/fresh_handles.h"
#include "tests/support/first_program.h"
#include "tests/support/temp_dir.h"

namespace ownership_run_test {

using e2e::run;

// One plant of one generator over six hours, its plant limit and its
// generator's limits binding at some prices. `ownership` is the plant's
// attribute; `scale` multiplies by hand what the run scales by the share:
// the flagged plant limit, the generator's p_min, p_max and p_nom, the
// production of its generator curve and the efficiency of its turbine
// curves.
std::string model(double ownership, double scale) {
  auto times = [](double first, double step) {
    std::string text;
    for (int t = 0; t < 6; ++t) {
      text += fmt::format("{}\"2024-03-04 0{}:00:00\": {}", t == 0 ? "" : ", ", t, first + step * (t % 3));
    }
    return "{" + text + "}";
  };
  return fmt::format(R"(time:
  starttime: "2024-03-04 00:00:00"
  endtime: "2024-03-04 06:00:00"
  timeunit: hour
model:
  reservoir:
    Lake:
      max_vol: 40
      lrl: 90
      hrl: 100
      vol_head: {{ref: 0, x: [0, 40, 44], y: [90, 100, 101]}}
      start_head: 95
      inflow: {{"2024-03-04 00:00:00": 30}}
      water_value_input:
        - {{ref: 0, x: [0, 20, 40], y: [2100, 1860, 1600]}}
  plant:
    Plant:
      outlet_line: 0
      main_loss: [0.0002]
      penstock_loss: [0.0001]
      ownership: {}
      max_p_constr: {{"2024-03-04 00:00:00": {}, "2024-03-04 03:00:00": 40}}
      max_p_constr_flag: {{"2024-03-04 00:00:00": 1, "2024-03-04 03:00:00": 0}}
  generator:
    Plant_G1:
      penstock: 1
      p_min: {}
      p_max: {}
      p_nom: {}
      startcost_const: 200
      max_q_constr: {{"2024-03-04 00:00:00": 50}}
      gen_eff_curve: {{ref: 0, x: [0, {}], y: [97, 98.5]}}
      turb_eff_curves:
        - {{ref: 90, x: [18, 40, 62], y: [{}, {}, {}]}}
        - {{ref: 100, x: [18, 40, 62], y: [{}, {}, {}]}}
  market:
    Spot:
      sale_price: {}
      buy_price: {}
connections:
  - {{from: Lake, to: Plant}}
  - {{from: Plant, to: Plant_G1}}
)",
                     ownership, 30 * scale, 10 * scale, 42 * scale, 42 * scale, 50 * scale, 83 * scale, 93 * scale,
                     89 * scale, 84 * scale, 94 * scale, 90 * scale, times(40, -10), times(40.1, -10));
}

class OwnershipRun : public e2e::FreshHandles {
 protected:
  // A handle with the model loaded and its objectives collected.
  TarqSystem* loaded(const std::string& text, const char* file, std::vector<double>& objectives) {
    tarq_test::write_file(file, text);
    TarqSystem* lib = fresh();
    tarq_test::collect_objectives(lib, objectives);
    EXPECT_TRUE(run(lib, std::string("read yaml ") + file));
    return lib;
  }
  static std::string input(TarqSystem* lib) { return TarqYaml::EmitToString(lib, true, false, false, false, false); }

  static void expect_same(const std::vector<double>& got, const std::vector<double>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-7 * std::abs(expected[i])) << i;
  }
};

// The runs a user chains: full iterations, a second "start sim", incremental
// ones, the simulator and the best-profit curves. The part-owned plant plans
// as the same model scaled by hand does, in every run (scaled once, never
// twice, never not at all), and its input document stays as given.
TEST_F(OwnershipRun, EveryRunPlansTheShareAndLeavesTheInputAsGiven) {
  for (const double share : {30.0, 75.0}) {
    SCOPED_TRACE(share);
    std::vector<double> owned;
    std::vector<double> by_hand;
    TarqSystem* lib = loaded(model(share, 1.0), "owned.yaml", owned);
    TarqSystem* hand = loaded(model(100.0, share / 100.0), "by_hand.yaml", by_hand);
    const std::string given = input(lib);
    auto expect_runs = [&](std::initializer_list<const char*> lines) {
      for (const char* line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(run(lib, line));
        ASSERT_TRUE(run(hand, line));
        EXPECT_EQ(input(lib), given);
      }
    };
    expect_runs({"start sim 3", "start sim 1", "set code /incremental", "start sim 2",
                 "start tarqsim /gen_m3s_result"});

    // Copies written after the runs, in both formats, plan as the original
    // did in its first run. (Before the best-profit curves: the ASCII copy
    // of a model with unit combinations does not read back.)
    ASSERT_TRUE(run(lib, "print yaml /input_only copy.yaml"));
    ASSERT_TRUE(run(lib, "print ascii /input_only copy.ascii"));
    for (const char* read : {"read yaml copy.yaml", "read model copy.ascii"}) {
      SCOPED_TRACE(read);
      std::vector<double> copied;
      TarqSystem* copy = fresh();
      tarq_test::collect_objectives(copy, copied);
      ASSERT_TRUE(run(copy, read));
      ASSERT_TRUE(run(copy, "start sim 3"));
      TarqRegisterPythonCallback(copy, nullptr, "");
      expect_same(copied, std::vector<double>(owned.begin(), owned.begin() + 3));
    }

    expect_runs({"create bp_curves 0 5", "print bp_curves 0 5", "set code /full", "start sim 1"});
    expect_same(owned, by_hand);
    TarqRegisterPythonCallback(lib, nullptr, "");
    TarqRegisterPythonCallback(hand, nullptr, "");
  }
}

}  // namespace ownership_run_test
