// The split of a flow Q between the two tunnels of a junction: q1 from
// input 0 and q2 = Q - q1 from input 1, such that the pressure at the
// junction is the same through both, h0 - k1 q1 |q1| = h1 - k2 q2 |q2|.
#pragma once

// Writes q1 and q2 into the places given (either may be null) for the head
// difference dH = h0 - h1, total flow Q and loss factors k1, k2. When no
// split exists it prints a warning to standard output and writes nothing,
// so the caller's values stand.
void TARQ_split_junction_flow(double* q1, double* q2, double dH, double Q, double k1, double k2);
