// The README's example models as sweep models, so that every check of the
// sweeps also runs on the models users meet first.
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// The model of one YAML file, with its time axis, scenarios and objects read
// from the document.
SweepModel sweep_model_from_file(const std::string& path);

// Every YAML example of the examples folder.
std::vector<SweepModel> example_sweep_models();

}  // namespace sweeps
