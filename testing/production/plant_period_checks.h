// Checks of a plant's common MIP variable periods: when the plant shares its
// on/off decisions over periods of several steps ("mip_length"), every input
// that drives those decisions must keep one value inside a period, and each
// period must start on a step of the run.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Nothing without "mip_length". The periods are those of the plant's own
// time axis; before a run has prepared it, an axis is built for the check
// from a copy of "mip_length", leaving the plant unchanged. Sets both
// counters; returns the worst kind printed, leaving out the warning that the
// MIP flag changes inside a period.
int TARQ_check_common_mip_periods(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
