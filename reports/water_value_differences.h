// The water value a reservoir's water gains by staying where it is rather
// than flowing on: its own water value less that of the reservoir it
// delivers to.
#pragma once

#include <vector>

class tarq_sys;

// One value per reservoir of the reservoir table, in table order, for
// scenario s: the reservoir's water value less the water value of the first
// reservoir met following first outputs (or, without outputs, below its main
// outlet river); nothing is subtracted when none is met.
std::vector<double> TARQ_reservoir_water_value_differences(tarq_sys* system, int s);
