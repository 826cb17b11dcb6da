// A plant's ramping steps: the largest change of production per hour depends
// on the interval of the production range in which the previous production
// lies. These are the per-step settings that choose how the limit is built
// (the method) and whether starting or stopping units are exempted from it;
// the model checks and the multi-object ramping rows read them too.
#pragma once

#include <cstdint>

class tarq_sys;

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
