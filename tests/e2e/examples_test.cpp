// The example models solved end to end: three iterations in the full
// description, then two in the incremental one, each plan checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "records/gate/gate.h"
#include "records/river/river.h"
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
  const auto balances = [&] { expect_reservoir(lake, [&](int t) { return -at(plant.discharge, t); }); };
  run_full_then_incremental(
      [&](bool incremental) {
        expect_plant_and_market(plant, spot, incremental);
        expect_economics(spot, {&lake});
      },
      balances);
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
  const auto balances = [&] {
    expect_reservoir(upper, [&](int t) { return at(plant.upflow, t) - at(plant.discharge, t); });
    expect_reservoir(lower, [&](int t) { return at(plant.discharge, t) - at(plant.upflow, t); });
  };
  run_full_then_incremental(
      [&](bool incremental) {
        expect_plant_and_market(plant, spot, incremental);
        expect_economics(spot, {&upper, &lower});
      },
      balances);
  int pumping = 0;
  int generating = 0;
  for (int t = 0; t < kSteps; ++t) {
    pumping += at(plant.consumption, t) > 1.0 ? 1 : 0;
    generating += at(plant.production, t) > 1.0 ? 1 : 0;
  }
  EXPECT_GT(pumping, 0);
  EXPECT_GT(generating, 0);
}

// Three reservoirs: the upper plant's water reaches Mid through a canal two
// hours later, the flood that the upper plant cannot take spills from Top
// into Mid over its crest, and the lower plant runs Mid down to Bottom.
TEST_F(Example, CascadeGivesConsistentPlans) {
  load("cascade.yaml");
  const auto& top = object<tarq_reservoir>("reservoir", "Top");
  const auto& mid = object<tarq_reservoir>("reservoir", "Mid");
  const auto& bottom = object<tarq_reservoir>("reservoir", "Bottom");
  const auto& upper = object<tarq_plant>("plant", "Upper_plant");
  const auto& lower = object<tarq_plant>("plant", "Lower_plant");
  const auto& canal = object<tarq_river>("river", "Canal");
  const auto& spill = object<tarq_gate>("gate", "Top_spill");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  const auto balances = [&] {
    expect_reservoir(top, [&](int t) { return -at(upper.discharge, t) - at(spill.discharge, t); });
    expect_reservoir(mid, [&](int t) {
      return at(canal.downstream_flow, t) + at(spill.discharge, t) - at(lower.discharge, t);
    });
    expect_reservoir(bottom, [&](int t) { return at(lower.discharge, t); });
    // Top spills only while it is full, or else the spill is reported.
    const bool reported = std::any_of(messages.begin(), messages.end(), [](const std::string& text) {
      return text.rfind("Nonphysical gate spill at reservoir Top", 0) == 0;
    });
    for (int t = 0; t < kSteps; ++t) {
      if (at(spill.discharge, t) > 0.001 && !reported) {
        EXPECT_GE(at(top.storage, t + 1), top.max_vol) << t;
      }
    }
  };
  run_full_then_incremental([&](bool incremental) {
    // The canal takes what the upper plant lets out and gives it to Mid two
    // hours later; what is still on its way at the end is its delayed water.
    double in_transit = 0.0;
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(at(canal.flow, t), at(upper.discharge, t), 1e-6);
      EXPECT_NEAR(at(canal.downstream_flow, t), t < 2 ? 0.0 : at(canal.flow, t - 2), 1e-6);
      if (t >= kSteps - 2) in_transit += at(canal.flow, t) * e2e::kMm3PerHour;
    }
    EXPECT_NEAR(canal.delayed_water_vol, in_transit, 1e-6);
    expect_plants_and_market({&upper, &lower}, spot, incremental);
    expect_economics(spot, {&top, &mid, &bottom});
  }, balances);
  // The flood is more than the upper plant can take: Top spills.
  double spilled = 0.0;
  for (int t = 0; t < kSteps; ++t) spilled += at(spill.discharge, t);
  EXPECT_GT(spilled, 0.0);
}

}  // namespace
