// A sweep model planned as a user plans it: loaded into a fresh handle with
// the real solver plug-in, three full iterations, two incremental ones, and
// the model with its results written by "print yaml" and read back. The
// messages the run printed come back too, so that a check can name the
// warnings a user saw.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

struct PlannedModel {
  std::string failure;                   // why the run or the document failed; empty when it went through
  std::vector<std::string> messages;     // every message's text, in printing order
  std::optional<ResultsDocument> document;
};

PlannedModel plan_model(const SweepModel& model);

// The numbered warnings and errors among the messages ("WARNING: 1231"), each
// with the first line of its text.
std::vector<std::string> flagged_messages(const std::vector<std::string>& messages);

}  // namespace sweeps
