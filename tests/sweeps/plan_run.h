// A sweep model planned as a user plans it: loaded into a fresh handle with
// the real solver plug-in, three full iterations, two incremental ones, and
// the model with its results written by "print yaml" and read back, after
// the last iteration and after the one before it (whose levels and flows
// the last one estimated its heads from). The
// numbered warnings and errors the run printed come back too, so that a
// check can name those a user saw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

struct PlannedModel {
  std::string failure;              // why the run or the document failed; empty when it went through
  std::vector<std::string> flagged;  // the numbered WARNING and ERROR lines, in printing order
  std::vector<std::string> console;  // every console line, for the texts that follow the numbers
  std::optional<ResultsDocument> document;
  std::optional<ResultsDocument> previous;  // the results of the iteration before the last
  double spill_capacity = 0.0;       // m3/s of a spill gate without its own max_discharge, a setting the document omits
  // Column kinds of the last full and the last incremental program that
  // carry a cost no objective component counts (tarq_test::uncounted_cost_kinds).
  std::vector<std::string> uncounted_costs;
};

// Set TARQ_PHYSICS_KEEP to a folder to keep each results document there as
// <origin>.results.yaml, for reading a failure by hand.
PlannedModel plan_model(const SweepModel& model);

}  // namespace sweeps
