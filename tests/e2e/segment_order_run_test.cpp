// A plant whose power a production group caps while its full reservoir,
// with no gate to spill through, must pass all its inflow: the program
// passes the water on the turbine's flatter segments before its steepest is
// full, so that the plan's power stays at the cap, and the run says so with
// message 1231 while the written production is what the water really makes.
// Strict uploading orders the segments with binary variables instead: no
// warning, and the written production is the plan's.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/example_run.h"

namespace {

constexpr int kStepCount = 3;
constexpr double kInflow = 40.0;  // m3/s, every hour
constexpr double kCap = 31.0;     // MW
// 40 m3/s at 100 m, turbine 85 %, generator 100 %.
constexpr double kPowerOfInflow = 0.001 * 9.81 * kInflow * 100.0 * 0.85;

class SegmentOrderRun : public e2e::ExampleRun {
 protected:
  void plan(bool strict) {
    load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/capped_full_reservoir.yaml");
    record_messages();
    if (strict) {
      ASSERT_TRUE(command("set universal_strict_pq_uploading /on"));
    }
    ASSERT_TRUE(command("start sim 3"));
    ASSERT_TRUE(sys().last_run_ok);
  }
  int warnings() const {
    int count = 0;
    for (const std::string& text : messages) {
      if (text.rfind("Incorrect PQ curve uploading from optimization occurs 3 times at plant P1 starting at", 0) == 0) {
        ++count;
      }
    }
    return count;
  }
};

TEST_F(SegmentOrderRun, ACappedPlantPassingForcedWaterFillsOutOfOrderAndSaysSo) {
  plan(false);
  const auto& plant = object<tarq_plant>("plant", "P1");
  for (int t = 0; t < kStepCount; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(plant.discharge, t), kInflow, 1e-6);
    EXPECT_NEAR(at(plant.solver_production, t), kCap, 1e-6);
    EXPECT_NEAR(at(plant.production, t), kPowerOfInflow, 1e-6);
  }
  EXPECT_EQ(warnings(), 3);  // one for each iteration
}

TEST_F(SegmentOrderRun, StrictUploadingFillsInOrderWithoutAWarning) {
  plan(true);
  const auto& plant = object<tarq_plant>("plant", "P1");
  double passed = 0.0;
  for (int t = 0; t < kStepCount; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(plant.production, t), at(plant.solver_production, t), 1e-4);
    passed += at(plant.discharge, t);
  }
  EXPECT_NEAR(passed, kStepCount * kInflow, 1e-4);  // the reservoir starts and ends full
  EXPECT_EQ(warnings(), 0);
}

}  // namespace
