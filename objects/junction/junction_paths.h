// The governing paths of junctions and the flows their loss terms are
// linearised at.
//
// The path of a junction leads, step by step through junction inputs and
// down to the junctions below, to the reservoir with the smallest sum of
// loss factors on the way; on equal sums the one met first keeps it.
#pragma once

class tarq_junction;
class tarq_sys;

// Finds the governing path of every junction in the junction table, and
// gives every input of a junction its flow series. A junction that reaches
// no reservoir gets an empty path.
void find_junction_reservoirs(tarq_sys& system);
// The flow (m3/s) of input i to linearise at (t, s): its estimate in the
// first program of a run; else the flow of the last solution, taken at a
// tenth of the estimate when it is smaller than that.
double junction_input_flow(const tarq_sys& system, const tarq_junction& junction, int input, int t, int s);
