// The production functions of a generator that plants, needle-combination
// choice and schedules ask: production and discharge at a head, limits at a
// head, the best-efficiency discharge and the unit's operating state.
// Limits "at a head" are the smallest minimum and largest maximum over the
// generator's needle combinations, cut by its limit series at (t, s); t = -1
// with flag 0 gives the static limits only.
#pragma once

class tarq_generator;
class tarq_sys;

// The production (MW) for discharge q at net head h.
double TARQ_generator_production_from_discharge(tarq_generator& generator, tarq_sys* sys, double head, double q);
// The discharge that gives production p at net head h (Newton steps from
// `start`); 0 for p or head of 0 or less.
double TARQ_generator_discharge_from_production(tarq_generator& generator, tarq_sys* sys, int flag, double start,
                                                double head, double p);
double TARQ_generator_best_efficiency_discharge(tarq_generator& generator, tarq_sys* sys, int t, int s, int flag,
                                                double head);
double TARQ_generator_min_discharge_at_head(tarq_generator& generator, tarq_sys* sys, int t, int s, int flag,
                                            double head);
double TARQ_generator_max_discharge_at_head(tarq_generator& generator, tarq_sys* sys, int t, int s, int flag,
                                            double head);
double TARQ_generator_min_production_at_head(tarq_generator& generator, tarq_sys* sys, int t, int s, int flag,
                                             double head);
double TARQ_generator_max_production_at_head(tarq_generator& generator, tarq_sys* sys, int t, int s, int flag,
                                             double head);
// 3 before the horizon, 1 in maintenance, 0 when schedules are ignored, else
// 1 (a zero limit or schedule), 3 (scheduled), 2 (committed) or 0 (free).
int TARQ_generator_state(const tarq_generator& generator, int t, int s, bool ignore_schedules);
