// Choosing a Pelton generator's needle combination for a production, a
// discharge or its schedule; the forbidden-zone tests; and the expansion of
// unit combinations over the needle combinations of their units.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_sys;
struct UnitCombinationTable;

// The needle combination that covers production P at head h (within 0.001)
// with the least discharge, the first on equal discharge. When none covers
// it: with `warn`, the nearest (the first on equal distance) and message
// 1233, once in the life of the system object; without, -1. A generator
// without needle combinations gives 0 with warn (and the message), else -1.
int TARQ_generator_best_needle_comb_for_production(tarq_sys* sys, tarq_generator& generator, int t, int s, bool warn,
                                                   double h, double p);
// The same choice without a message: the covering needle combination, else
// the nearest (the first on equal distance); 0 for a generator without
// needle combinations. For reports of a plan, which judge nothing.
int TARQ_generator_needle_comb_nearest_production(tarq_sys* sys, tarq_generator& generator, int t, int s, double h,
                                                  double p);
// The needle combination whose discharge range at head h holds Q, giving
// the most production; -1 when none holds it.
int TARQ_generator_best_needle_comb_for_discharge(tarq_sys* sys, tarq_generator& generator, int t, int s, double h,
                                                  double q);
// The needle combination that meets the generator's schedule at (t, s) and
// head h; -1 for an ordinary generator, without schedule or for another kind;
// 0 for a schedule value below 1e-5. A schedule no combination meets gives
// -1, or with warn the nearest combination after message 1233.
int TARQ_generator_scheduled_needle_comb(tarq_sys* sys, tarq_generator& generator, int t, int s, bool warn, double h);

// Whether production x lies within the generator's limits, allowing 1 % of
// x (or 0.01 below x = 1), or nearer to them than to any needle combination's.
bool TARQ_generator_production_in_zone(const tarq_generator& generator, double x);
// The zone test of the generator's flagged production schedule at (t, s);
// true without one.
bool TARQ_generator_schedule_in_zone(const tarq_generator& generator, int t, int s);
// 1.0 when any generator of the plant is a Pelton generator, else v.
double TARQ_plant_has_needle_units(const tarq_plant& plant, double v);

// Appends to the table, after its first n combinations, every choice of
// needle combinations of their units that may vary: counts[g] is the
// needle-combination count of generator number g+1, fixed[g] whether its
// choice stays. Each starting combination is followed by one new combination
// per further choice, counted like an odometer. The new combinations take
// the slots from n on (slots beyond the table's end are added); returns the
// number made, and the combination count becomes at least n plus it.
int TARQ_expand_needle_comb_combinations(UnitCombinationTable& table, int n, const int* counts, const int* fixed);
