// The check, before a run, that every object gives the attributes its type
// requires.
#pragma once

class tarq_lib_system;

// Walks every registered object in order and, after the walk, prints one
// warning 1239 per object that still misses required attributes (their value
// equals the default, or a double is 1e40, "not given"). Generators of type
// 8 (Pelton) need not give p_min, p_max, p_nom or turb_eff_curves. Returns 1
// when nothing is missing, else 0; the callers go on either way.
int TARQ_check_required_attributes(tarq_lib_system* lib);
