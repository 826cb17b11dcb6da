// The volume peak costs of a reservoir after a solve: the cost of its flood
// volume segments at the end of each step, and the cost of its peak volume,
// booked at the point where the storage reaches the peak.
#pragma once

class tarq_reservoir;
class tarq_sys;

// "flood_volume_penalty" of scenario s: 0 at point 0; at point t (1 .. n)
// the cost of the reservoir's volume segments of step t - 1.
void TARQ_reservoir_flood_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s,
                                         const double* x);

// "peak_volume_penalty" of scenario s, when the reservoir has its peak
// volume column: 0 at points 0 .. n except the last point from 1 on whose
// storage is the peak within 1e-5 (point n when none is), which gets the
// cost of the peak volume segments.
void TARQ_reservoir_peak_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s,
                                        const double* x);
