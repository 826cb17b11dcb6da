// The flow of each input of the active junctions before an optimisation:
// the discharge of the plant below at full production, shared over the
// inputs by their natural inflow and, for the rest, by how much storage a
// metre of level holds in each.
#pragma once

class tarq_sys;

// Fills the input flow estimates of every active junction over all steps of
// scenario s. A junction whose chain of first outputs reaches no plant, or
// a plant whose first junction-like input is a junction gate, gets no
// estimate.
void junction_estimate_plant_flows(tarq_sys& system, int s);
