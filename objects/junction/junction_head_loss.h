// The head a plant loses between the junction above it and its intake.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The head loss (m) from the junction above the plant down to the plant at
// plant discharge q and (t, s): 0 unless the plant's first input is an
// active junction, and 0 while the plant leaves it out of a unit's curve
// (tarq_plant::junction_loss_left_out). The loss is summed along the junction's governing path:
// with "dynamic_junction_loss" 0 at the flows each tunnel is linearised at
// (q unused); else at q less, at each step, the flow of the other tunnel of
// that step's junction in the last solution.
double junction_head_loss(tarq_sys& system, const ObjectRecord* plant_record, double q, int t, int s);
