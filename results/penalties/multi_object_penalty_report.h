// The multi-object restriction penalty report after a solve: the penalty
// columns of the restrictions' rows that the solution uses, stored in the
// restrictions' penalty result series and reported one warning each; the
// ramping penalties of restrictions made for one plant, reservoir or gate
// are counted for the caller's summary messages.
#pragma once

class tarq_sys;

// Walks the restrictions of scenario s; adds to the three counters. Returns
// the worst message kind printed, 0 when none.
int TARQ_multi_object_penalty_report(tarq_sys* system, const double* x, int s, int* plant_count,
                                     int* reservoir_count, int* gate_count);
