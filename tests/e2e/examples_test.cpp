// The example models solved end to end: three iterations in the full
// description, then two in the incremental one, each plan checked.
#include <gtest/gtest.h>

#include "tests/e2e/example_run.h"

namespace {

using Example = e2e::ExampleRun;
using e2e::kSteps;

// One reservoir, one plant of two generators, one market.
TEST_F(Example, OnePlantGivesConsistentPlans) {
  load("one_plant.yaml");
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  run_full_then_incremental([&](bool incremental) {
    expect_reservoir(lake, [&](int t) { return -at(plant.discharge, t); });
    expect_plant_and_market(plant, spot, incremental);
    expect_economics(spot, {&lake});
  });
}

// A generator and a pump between two reservoirs: the water the generator
// lets down arrives below, the pump moves water up; the plan pumps in some
// hours and generates in others.
TEST_F(Example, PumpedStorageGivesConsistentPlans) {
  load("pumped_storage.yaml");
  const auto& upper = object<tarq_reservoir>("reservoir", "Upper");
  const auto& lower = object<tarq_reservoir>("reservoir", "Lower");
  const auto& plant = object<tarq_plant>("plant", "Station");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  run_full_then_incremental([&](bool incremental) {
    expect_reservoir(upper, [&](int t) { return at(plant.upflow, t) - at(plant.discharge, t); });
    expect_reservoir(lower, [&](int t) { return at(plant.discharge, t) - at(plant.upflow, t); });
    expect_plant_and_market(plant, spot, incremental);
    expect_economics(spot, {&upper, &lower});
  });
  int pumping = 0;
  int generating = 0;
  for (int t = 0; t < kSteps; ++t) {
    pumping += at(plant.consumption, t) > 1.0 ? 1 : 0;
    generating += at(plant.production, t) > 1.0 ? 1 : 0;
  }
  EXPECT_GT(pumping, 0);
  EXPECT_GT(generating, 0);
}

}  // namespace
