// Checks of a plant's head range and of the turbine, generator and cost
// curves of its generators and pumps. One input is repaired: a pump with a
// single turbine efficiency curve gets a copy of it, the one at head 0 and
// the copy at head 10000, so that the curve applies at every head.
#pragma once

#include <vector>

class tarq_sys;
struct ObjectRecord;

// The plant's head range (printed when `report` is not 0), then every
// generator and every pump. A plant whose intake is missing, a junction
// gate, or any other object than a reservoir or a junction (or a junction
// fed by anything but reservoirs and plants) is not tested at all. The four
// arrays (generators + 1 and pumps + 1 slots, indexed by unit number)
// receive the production range each unit's generator curve covers. Sets
// both counters; every unit's counts and status are taken in, and a unit's
// warning of status 3 does not stop the units after it.
int TARQ_check_plant_efficiency_curves(tarq_sys* system, ObjectRecord* plant, std::vector<double>& generator_low,
                                       std::vector<double>& generator_high, std::vector<double>& pump_low,
                                       std::vector<double>& pump_high, int& errors, int& warnings, int t0, int s,
                                       int report);
// Generator number g (from 1) of the plant: once with its own curves, or a
// Pelton generator without curves of its own once per needle combination.
// `low` and `high` receive the production range of its generator curve.
int TARQ_check_generator_efficiency_curves(tarq_sys* system, ObjectRecord* plant, int g, double& low, double& high,
                                           int& errors, int& warnings, int t0, int s);
// Pump number p (from 1) of the plant; doubles a single turbine curve.
int TARQ_check_pump_efficiency_curves(tarq_sys* system, ObjectRecord* plant, int p, double& low, double& high,
                                      int& errors, int& warnings);
