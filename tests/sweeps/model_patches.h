// Patched copies of a sweep model's document, as a user makes them between
// runs: the prices or the inflows changed, the horizon cut short, or a
// change that leaves no plan possible. Each is the whole model again, made
// the same way from the same model and draw, without a "commands" section
// (loading it runs nothing).
#pragma once

#include <cstdint>
#include <string>

#include "tests/sweeps/sweep_model.h"

namespace sweeps {

enum class ModelPatch {
  kPrices,          // every market's sale and buy prices scaled by one factor
  kInflows,         // every reservoir's inflow scaled by one factor
  kShorterHorizon,  // the end of the horizon moved to an earlier whole hour
  kNoPlan,          // a reservoir whose lowest level lies above its highest: no run may plan it
};

struct PatchedModel {
  std::string what;  // "prices x 1.2", "horizon of 7 hours", ...
  std::string yaml;  // the whole document; empty when the model has nothing the patch changes
};

// The model's document with the patch applied; `draw` picks the factor or
// the new end.
PatchedModel patched_model(const SweepModel& model, ModelPatch patch, std::uint64_t draw);

}  // namespace sweeps
