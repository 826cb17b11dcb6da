// Limits of a generator at a head: its smallest and largest discharge and
// production, from the turbine curves, the head-dependent discharge-limit
// curves, the static limits and, for a time step t >= 0, the limit series
// at (t, s) where they are given and flagged (t = -1 skips every series).
// A generator evaluated by its needle combinations gives the widest range
// over them: the smallest lower and the largest upper limit.
#pragma once

#include <cstdint>

class XY;
class tarq_generator;
class tarq_sys;

// `production_flag` also limits the discharge by the production limits.
double TARQ_generator_min_discharge_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                            bool production_flag, double head);
double TARQ_generator_max_discharge_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                            bool production_flag, double head);
// `discharge_flag` also limits the production by the discharge limits.
double TARQ_generator_min_production_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                             bool discharge_flag, double head);
double TARQ_generator_max_production_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                             bool discharge_flag, double head);

// The generator's largest production: its own p_max, or for a Pelton
// generator evaluated by needle combinations the largest of theirs (the
// generator's own is then not what it can give).
double TARQ_generator_largest_p_max(const tarq_generator& generator);

// The head-dependent discharge-limit curve (m3/s over head) that applies to
// needle combination i: the needle combination's own for a generator with
// needle combinations when it has one, else the generator's; null for none.
const XY* TARQ_generator_min_discharge_curve(const tarq_generator* generator, int32_t i);
const XY* TARQ_generator_max_discharge_curve(const tarq_generator* generator, int32_t i);
