// The penalty and cost summary of a solve in the message log: per
// objective object where its value came from, the costs always, the other
// economic terms when not 0, the penalties when above 1e-5.
#pragma once

class TARQ_OBJECTIVE;
class tarq_sys;

// Prints the summary of one objective object; returns the kind of the last
// message printed.
int TARQ_print_penalty_summary(tarq_sys* system, const TARQ_OBJECTIVE& objective);

// The summaries of a solve: every scenario objective followed by the
// scenario's largest production unbalance, then with more than one
// scenario message 1065, the average objective and its coupling penalties
// above 1e-4. Returns the worst message kind.
int TARQ_print_objective_summaries(tarq_sys* system);
