// The check that a solution filled a generator unit's discharge segments in
// order. The LP's PQ curve is concave, so a segment used while an earlier
// segment of a different slope is less than 99 % full means that the
// solution did not follow the curve (incorrect PQ uploading).
#pragma once

class SolutionReader;

// The number of faults among the discharge segments of LP unit u of plant
// p at (t, s), taken in ascending segment number, with each segment's slope
// from the unit's "P-Q relation" row (the previous slope when the row is
// missing).
int TARQ_generator_segment_faults(const SolutionReader& read, int p, int u, int t, int s);
