// Which description the current iteration builds: the full one (commitment
// by binaries over the units' curves) or the incremental one around the
// commitment found so far. Builders all over the system ask it.
#pragma once

class tarq_sys;

// True for the full description ("plant_code" below 2).
bool TARQ_is_full_mode(const tarq_sys* system);
