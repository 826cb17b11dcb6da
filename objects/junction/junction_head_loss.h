// The head a plant loses between the junction above it and its intake.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The head loss (m) from the junction above the plant down to the plant at
// plant discharge q and (t, s): 0 unless the plant's first input is an
// active junction, and 0 while the plant leaves it out of a unit's curve
// (tarq_plant::junction_loss_left_out). The loss is summed along the
// junction's governing path. With "dynamic_junction_loss" 0 each tunnel
// carries the share of q it carries at the flows the tunnels are linearised
// at (junction_input_flow, over their sum into the junction above the
// plant), so that the loss grows with the square of the plant's own
// discharge as it does in the water: a loss fixed at the last solution's
// flows would let the plant's curve reach for a discharge whose true loss
// it does not see, and the next iteration's head would follow that
// discharge back and forth. (Without a flow into that junction the flows
// are taken as they are.) With "dynamic_junction_loss" on, at q less, at
// each step, the flow of the other tunnel of that step's junction in the
// last solution.
double junction_head_loss(tarq_sys& system, const ObjectRecord* plant_record, double q, int t, int s);
