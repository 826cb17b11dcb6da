// A plant's ramping steps: the largest change of production per hour depends
// on the interval of the production range in which the previous production
// lies. These are the per-step settings that choose how the limit is built
// (the method) and whether starting or stopping units are exempted from it;
// the model checks and the multi-object ramping rows read them too.
#pragma once

#include <cstdint>

class tarq_plant;
class tarq_sys;

// The ramping-step block of a plant at (t, s), for t >= 1. The range of
// plant production (0 to the summed "p_max" of its generators) is cut at
// the x values of the "ramping_steps" curve chosen by
// "ramping_step_reference_discharge"; each interval k has a binary
// "Plant step ramping" (t, s, p, k) and the rate y(k) of its start point.
// With P the summed "Generator production":
//   "Plant step power ramping exclusive" (t, s, p): sum b(k) = 1
//   "Plant step power ramping lb" (t, s, p): P(t-1) - sum x(k) b(k) >= 0
//   "Plant step power ramping ub" (t, s, p): P(t-1) - sum upper(k) b(k) <= 0
//   "Plant step max ramping" (t, s, p, 1): P(t) - P(t-1) - sum H y(k) b(k) <= 0
//   "Plant step max ramping" (t, s, p, 0): P(t-1) - P(t) - sum H y(k) b(k) <= 0
// H the hours of step t. "ramping_steps_direction" ("UP", "DOWN", "BOTH")
// chooses the change rows; the relax series exempt the largest production
// of starting or stopping units. A curve that leaves no interval below the
// plant's largest production builds nothing at the step: a choice among no
// intervals could not hold.
void TARQ_plant_ramping_steps_rows(tarq_sys* system, const tarq_plant* plant, int t, int s);


// The ramp step method of plant `plant_index` (its slot in the plant table)
// at (t, s): "ramp_step_method" in the full description, "ramp_step_method_inc"
// in the incremental one, truncated to an integer; 1 when that series is not
// given, 0 where its value is not given (1e40).
int TARQ_plant_ramp_step_method(const tarq_sys* system, int32_t t, int32_t s, int plant_index);
// The close-down (start-up) exemption of the plant at (t, s):
// "relax_ramping_steps_on_shutdown" ("relax_ramping_steps_on_startup")
// truncated to an integer; 0 when not given.
int TARQ_plant_relax_ramping_steps_on_shutdown(const tarq_sys* system, int32_t t, int32_t s, int plant_index);
int TARQ_plant_relax_ramping_steps_on_startup(const tarq_sys* system, int32_t t, int32_t s, int plant_index);
