// Checks of a plant's head range and of the turbine, generator and cost
// curves of its generators and pumps. Not built yet: the entry point returns
// 0 and counts nothing. The check doubles a pump's single turbine curve,
// which the run then uses; until it is built, a plant with such a pump makes
// it throw TarqCoreException naming the check.
#pragma once

#include <vector>

class tarq_sys;
struct ObjectRecord;

// The four arrays (generators + 1 and pumps + 1 slots) receive per-unit
// figures for the caller; sets both counters.
int TARQ_check_plant_efficiency_curves(tarq_sys* system, ObjectRecord* plant, std::vector<double>& generator_low,
                                       std::vector<double>& generator_high, std::vector<double>& pump_low,
                                       std::vector<double>& pump_high, int& errors, int& warnings, int t0, int s,
                                       int report);
