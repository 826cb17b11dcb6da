// The head a plant loses between the junction above it and its intake.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The head loss (m) from the junction above the plant down to the plant at
// plant discharge q and (t, s): 0 unless the plant's first input is an
// active junction. A plant below an active junction throws
// TarqCoreException: the loss follows the junction's path to its governing
// reservoir, which the junction object does not find yet.
double junction_head_loss(tarq_sys& system, const ObjectRecord* plant_record, double q, int t, int s);
