// A unit's most efficient operating point when the plant's other units run
// at known flows, counting every head loss of the waterways: the unit
// loading order of the LP formulation ranks units by it.
#pragma once

#include <span>

class tarq_generator;
class tarq_pump;
class tarq_sys;

// Over 100 evenly spaced discharges c from the generator's minimal to its
// maximal discharge at gross head H and (t, s): the production at c and the
// net head left after the plant's common and junction losses at the plant
// flow (the other generators' `discharges` plus c), the loss of its
// penstock at its penstock's flow and the tunnel losses. *discharge and
// *production take the point of the largest production per m3/s (both 0
// when none is positive), which is returned. `discharges` holds one entry
// per generator of the plant (its own is not used); a shorter span or a
// generator without plant throws TarqCoreException.
double TARQ_generator_best_point_with_losses(tarq_sys* system, tarq_generator& generator, int t, int s,
                                             double* discharge, double* production, double gross_head,
                                             std::span<const double> discharges);

// The pump's point of the least power per m3/s over up to 100 upflows u from
// its minimal to its maximal upflow at head H, each at the lift head H plus
// every loss at the plant's upflow (the other pumps' `upflows` plus u); a
// pump whose curve has a single point tries its minimum alone. Returns the
// ratio of the last upflow tried.
double TARQ_pump_best_point_with_losses(tarq_sys* system, tarq_pump& pump, int t, int s, double* upflow,
                                        double* power, double head, std::span<const double> upflows);
