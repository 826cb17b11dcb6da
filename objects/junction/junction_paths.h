// The governing paths of junctions and the flows their loss terms are
// linearised at.
//
// The path of a junction leads, step by step through junction inputs and
// down to the junctions below, to the reservoir with the smallest sum of
// loss factors on the way; on equal sums the one met first keeps it.
#pragma once

#include <optional>

class tarq_junction;
class tarq_sys;
struct ObjectRecord;

// Finds the governing path of every junction in the junction table, and
// gives every input of a junction its flow series. A junction that reaches
// no reservoir gets an empty path.
void find_junction_reservoirs(tarq_sys& system);
// The flow (m3/s) of input i to linearise at (t, s): its estimate in the
// first program of a run; else the flow of the last solution, taken at a
// tenth of the estimate when it is smaller than that.
double junction_input_flow(const tarq_sys& system, const tarq_junction& junction, int input, int t, int s);
// The junction of a tree of linked junctions whose first output is the
// plant the tree feeds, followed down the first outputs from `junction`
// (itself when it feeds the plant); null when the chain ends elsewhere.
const ObjectRecord* junction_feeding_plant(const ObjectRecord* junction);
// The flow into the junction, summed over its inputs at the flows they are
// linearised at (junction_input_flow): what the plant below it took then.
// None where it tells no shares of that flow: below 1e-6 m3/s, or where
// the inputs' flows run against each other (their sum less than half of
// their sizes summed).
std::optional<double> junction_linearised_inflow(const tarq_sys& system, const tarq_junction& junction, int t, int s);
