// What the unit production functions need of the plant and needle-combination
// model: the plant a generator belongs to, the needle combinations it is
// evaluated by, and the water level below its plant. One place, so that the
// production functions read the same links everywhere.
#pragma once

#include <cstdint>
#include <vector>

class tarq_generator;
class tarq_needle_comb;
class tarq_plant;
class tarq_sys;

// The plant the generator is connected to, or null.
tarq_plant* TARQ_unit_plant(const tarq_generator* generator);

// The generator's needle combination i (0-based), or null when it has none
// with that index.
tarq_needle_comb* TARQ_unit_needle_comb(const tarq_generator* generator, int32_t i);

// Whether the generator is evaluated by its needle combinations in turn (one
// with needle combinations and no turbine curves of its own); *count
// receives their number.
bool TARQ_unit_iterates_needle_combs(const tarq_generator* generator, int32_t* count);

// The water level below the generator's plant at (t, s), metres.
double TARQ_unit_outlet_level(tarq_sys* system, const tarq_generator* generator, int32_t t, int32_t s);


// Indices (ascending) of the points on the lower convex hull of a pump
// curve; x is made strictly rising in place first.
std::vector<int32_t> TARQ_unit_lower_convex_hull(double* x, const double* y, int32_t n);
