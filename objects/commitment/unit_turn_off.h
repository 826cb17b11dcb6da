// Below which production or discharge a generator, or any unit of a plant,
// counts as off.
#pragma once

class tarq_generator;
class tarq_sys;
struct ObjectRecord;

// The generator's "gen_turn_off_limit" at (t, s), or the global setting of
// that name when the generator has none.
double TARQ_generator_turn_off_factor(const tarq_sys* sys, const tarq_generator& generator, int t, int s);
// The turn-off factor times its minimal production (by_production) or minimal
// discharge at head h.
double TARQ_generator_turn_off_value(tarq_sys* sys, tarq_generator& generator, int t, int s, bool by_production,
                                     double h);
// 1e-6 for a head of 0 or less; else the turn-off value.
double TARQ_generator_turn_off_limit(tarq_sys* sys, tarq_generator& generator, int t, int s, bool by_production,
                                     double h);
// 1e-6 for a head of 0 or less; 1e6 for t >= 0 when the plant is
// unavailable; else the smallest turn-off value of the generators that are
// not unavailable (1e6 when there are none), at least 1e-6.
double TARQ_plant_turn_off_limit(tarq_sys* sys, ObjectRecord* plant_record, int t, int s, bool by_production,
                                 double h);
