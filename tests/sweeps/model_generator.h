// Random whole models, valid by construction and the same for the same seed
// on every machine: a cascade of reservoirs with their plants, gates and
// rivers, a market, one or more scenarios, on an hourly or finer axis.
#pragma once

#include <cstdint>

#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// The model of `seed`, its YAML document with the axis, scenarios and
// objects it holds.
SweepModel generate_model(std::uint64_t seed);

}  // namespace sweeps
