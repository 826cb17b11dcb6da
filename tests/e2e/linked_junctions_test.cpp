// A plant behind two linked junctions with tunnel losses
// (tests/fixtures/e2e/linked_junctions.yaml), run as a user runs it: three
// full iterations and two incremental ones. The losses are linearised at
// the flows of the previous solution; the iterations settle on the plan
// worked out by hand, no written production exceeds the generator's p_max
// on the way, and an idle plant moves no water between its reservoirs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace linked_junctions_test {

constexpr int kSteps = 6;  // hours
constexpr double kGrossHead = 100.0;
constexpr double kMwPerFlowAndHead = 9.81 * 0.9 / 1000.0;  // MW per m3/s and metre at 90 %
constexpr double kPMax = 30.0;

// The share of the plant's flow that C's tunnel carries: the pressures at
// J2 through C and through J1 are equal when 0.05 fC^2 = 0.05 f1^2 +
// 0.05 (f1 / 2)^2 (A and B split J1's flow f1 evenly), so fC = sqrt(1.25)
// f1. The plant's head at its discharge q is then 100 - a q^2 with a =
// main loss + 0.05 x share^2 (the loss on J2's path, through C).
double c_share() { return std::sqrt(1.25) / (1.0 + std::sqrt(1.25)); }

struct Plan {
  double discharge;
  double production;
};

// The best plan with water worth next to nothing: the most the plant makes.
// P(q) = k q (100 - a q^2) peaks at q = sqrt(100 / 3a); where that is above
// p_max the plant runs at p_max, found by bisection on the rising side.
Plan best_plan(double main_loss, double loss_factor) {
  const double a = main_loss + loss_factor * c_share() * c_share();
  const auto production = [&](double q) { return kMwPerFlowAndHead * q * (kGrossHead - a * q * q); };
  const double peak = std::sqrt(kGrossHead / (3.0 * a));
  if (production(peak) <= kPMax) return {peak, production(peak)};
  double lo = 0.0;
  double hi = peak;
  for (int i = 0; i < 100; ++i) (production(0.5 * (lo + hi)) < kPMax ? lo : hi) = 0.5 * (lo + hi);
  return {lo, kPMax};
}

class LinkedJunctions : public e2e::ExampleRun {
 protected:
  void load_with(const std::string& main_loss, const std::string& loss_factor) {
    std::string model = tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/e2e/linked_junctions.yaml");
    replace_all(model, "main_loss: [0.01]", "main_loss: [" + main_loss + "]");
    replace_all(model, ": 0.05\n", ": " + loss_factor + "\n");
    tarq_test::write_file("linked_junctions.yaml", model);
    load_path("linked_junctions.yaml");
  }
  static void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  std::vector<std::string> printed(int number) const { return TARQ_mess_find_type(&sys(), number)->printed_texts; }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

// With the main loss the plant's production peaks below p_max (at 37.32
// m3/s and 21.97 MW, a = 0.0239); without it, at 48.91 m3/s and 28.79 MW;
// with loss factors of 0.02, p_max binds. Each run ends on that plan, each
// solve writes no production above p_max, and no curve falls empty on the
// way (no message 3533). The losses taken at a previous solution's flows
// leave the last solve's unbalance under 0.01 MW.
TEST_F(LinkedJunctions, IterationsSettleOnTheBestPlanWithinTheGeneratorsLimit) {
  const struct {
    const char* main_loss;
    const char* loss_factor;
  } cases[] = {{"0.01", "0.05"}, {"0", "0.05"}, {"0", "0.02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("main loss ") + c.main_loss + ", loss factor " + c.loss_factor);
    TarqFree(lib);
    lib = TarqInit(true, true);
    load_with(c.main_loss, c.loss_factor);
    const Plan best = best_plan(std::stod(c.main_loss), std::stod(c.loss_factor));
    const auto& generator = object<tarq_generator>("generator", "P_G1");
    const auto& plant = object<tarq_plant>("plant", "P");
    int solves = 0;
    double last_unbalance = 0.0;
    record_messages();
    on_message = [&](const std::string& text) {
      if (text.rfind("Maximum unbalance", 0) != 0) return;
      ++solves;
      for (int t = 0; t < kSteps; ++t) EXPECT_LE(at(generator.production, t), kPMax + 1e-9) << solves << " " << t;
      last_unbalance = std::stod(text.substr(std::string("Maximum unbalance").size()));
    };
    ASSERT_TRUE(command("start sim 3"));
    ASSERT_TRUE(command("set code /incremental"));
    ASSERT_TRUE(command("start sim 2"));
    on_message = nullptr;
    ASSERT_TRUE(sys().last_run_ok);
    EXPECT_EQ(solves, 5);
    EXPECT_LT(last_unbalance, 0.01);
    EXPECT_TRUE(printed(3533).empty());
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(at(plant.discharge, t), best.discharge, 0.05);
      EXPECT_NEAR(at(generator.production, t), best.production, 0.01);
    }
    // C's tunnel carries its share of the plant's flow.
    const auto& j2 = object<tarq_junction>("junction", "J2");
    EXPECT_NEAR(at(j2.input_flows[1], 0), c_share() * at(plant.discharge, 0), 0.05);
  }
}

// Sold at 0.01 the plant's energy is worth less than its water (100 per Mm3
// makes about 245 MWh: 0.41 per MWh), so it stays off. With nothing
// flowing into the plant no water moves between the three reservoirs of
// one level either: every tunnel carries 0 and every lake keeps its water,
// in every iteration.
TEST_F(LinkedJunctions, AnIdlePlantMovesNoWaterBetweenItsReservoirs) {
  std::string model = tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/e2e/linked_junctions.yaml");
  replace_all(model, "sale_price: {\"2024-01-01 00:00:00\": 60}", "sale_price: {\"2024-01-01 00:00:00\": 0.01}");
  tarq_test::write_file("idle.yaml", model);
  load_path("idle.yaml");
  int solves = 0;
  record_messages();
  on_message = [&](const std::string& text) {
    if (text.rfind("Maximum unbalance", 0) != 0) return;
    ++solves;
    for (const char* name : {"J1", "J2"}) {
      const auto& junction = object<tarq_junction>("junction", name);
      for (int i = 0; i < 2; ++i) {
        for (int t = 0; t < kSteps; ++t) EXPECT_NEAR(at(junction.input_flows[i], t), 0.0, 1e-6) << name << i << t;
      }
    }
  };
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  on_message = nullptr;
  EXPECT_EQ(solves, 5);
  for (const char* name : {"A", "B", "C"}) {
    const auto& lake = object<tarq_reservoir>("reservoir", name);
    EXPECT_NEAR(at(lake.storage, kSteps), at(lake.storage, 0), 1e-9) << name;
  }
}

}  // namespace linked_junctions_test
