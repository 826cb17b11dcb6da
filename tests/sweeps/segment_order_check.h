// Warnings that a plan filled a later segment of a unit's PQ curve while an
// earlier, steeper one stood part empty. The program does that only where
// more water through the plant is worth something while more of its power
// is not: the plant's power is held down (an up-reserve its units keep
// room for, a production group's or a restriction's cap, lines that carry
// only so much of it to a market) and water has to
// pass (a reservoir that would otherwise spill at a price, water wanted
// below). Then the warning is the library telling the user so, and the
// plan is sound; a warning at a plant whose power nothing holds down is a
// plan that threw power away for nothing.
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"
#include "tests/sweeps/sweep_harness.h"

namespace sweeps {

// What in the model holds the plant's power down, as a short text, or ""
// when nothing does.
std::string power_limit_of(const ResultsDocument& document, const std::string& plant);

// One fault for each warning of segments filled out of order, among the
// console lines of the run, at a plant whose power nothing holds down.
SweepFaults segment_order_faults(const ResultsDocument& document, const std::vector<std::string>& console);

}  // namespace sweeps
