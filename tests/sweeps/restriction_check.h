// The hard multi-object restrictions of a results document against its
// plan, as a user checks them by hand: each restriction without a penalty
// in its direction holds at the value written, in every step (every period,
// every ramping row) and scenario: the planned production or the discharge
// of its members summed, a period's average, and the change of a plant's
// power or discharge, a gate's flow or a reservoir's storage (in Mm3 or as
// its level) from its reference step.
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"

namespace sweeps {

std::vector<std::string> hard_restriction_faults(const ResultsDocument& document, int scenarios);

}  // namespace sweeps
