// The sequences sweep: a model taken through a random sequence of the
// commands users chain (loads of patched copies, attribute sets and
// settings, runs, simulations, every writer, "print yaml" and the copy it
// writes, with a run made to fail now and then), checking after each
// command what must hold whatever came before:
// - no command throws out of TarqExecuteCommand, and the interface answers
//   false exactly when the console shows an error;
// - a command that fails or is refused changes nothing: the model's
//   document with its results ("print yaml") is the same before and after;
// - no writer changes stored results, and a writer succeeds only with the
//   results of the model now loaded, from a run (or simulation) that
//   succeeded, and writes those;
// - a copy written by "print yaml /input_only", "print ascii" or "save
//   case" loads without running, and runs to the plan of the model its
//   inputs were given to step by step.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// Commands drawn for each model after it is loaded.
inline constexpr int kSequenceCommands = 14;

// Every fault of the model's sequence, each naming the step, the command and
// what was wrong; empty when every check held.
SweepFaults check_sequences(const SweepModel& model);

}  // namespace sweeps
