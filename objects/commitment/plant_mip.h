// Whether a plant's units are committed by binary variables at a step.
#pragma once

#include <cstdint>

class tarq_plant;
class tarq_sys;

// False in the incremental description. In the full description the global
// universal_mip decides when it is not -1 (1: binary); otherwise the plant's
// mip_flag series at (t, s) equal to 1.
bool TARQ_plant_mip_active(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s);
