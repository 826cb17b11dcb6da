// The limits every trial operating point of the best-profit computation
// keeps at one time step t and scenario s: the generators' production
// limits and reserve obligations, the discharge limits at the heads they
// see, the plant's own production and discharge limits, and the next
// production level of a combination with its snapping to breakpoints. A
// limit series counts only where its flag series is on. Nothing changes on
// the model.
#pragma once

#include <span>

struct BpCombination;
struct ObjectRecord;
class tarq_generator;
class tarq_sys;

// The generator's smallest and largest production (MW): its own limit (for
// a needle-combination generator the first or last needle combination's),
// narrowed by its flagged limit series and, for a plant of one generator, by
// the plant's.
double bp_unit_min_production(const ObjectRecord* plant_record, const tarq_generator& generator, int t, int s);
double bp_unit_max_production(const ObjectRecord* plant_record, const tarq_generator& generator, int t, int s);

// How far production x must rise (fall) so that the scheduled down (up)
// reserves fit above (below) the productions they need.
double bp_unit_down_reserve_shortfall(const tarq_generator& generator, int t, int s, double x);
double bp_unit_up_reserve_shortfall(const tarq_generator& generator, int t, int s, double x);

// Whether the discharges keep the combination: nothing above 0.001 m3/s
// outside it, every member within its discharge limits at its head, and the
// plant's flagged discharge limits.
bool bp_comb_discharges_feasible(tarq_sys* system, const ObjectRecord* plant_record,
                                 const BpCombination& combination, int t, int s, std::span<const double> heads,
                                 std::span<const double> q);

// The plant's flagged limits at (t, s); -1e20 or 1e20 where none counts.
double bp_plant_min_production(const ObjectRecord* plant_record, int t, int s);
double bp_plant_max_production(const ObjectRecord* plant_record, int t, int s);
double bp_plant_min_discharge(const ObjectRecord* plant_record, int t, int s);
double bp_plant_max_discharge(const ObjectRecord* plant_record, int t, int s);

// Whether the summed productions and discharges keep the plant's limits
// within 0.001.
bool bp_plant_limits_feasible(const ObjectRecord* plant_record, int t, int s, std::span<const double> productions,
                              std::span<const double> q);

// The next total production of the combination moving up from g by `step`,
// never above u: snapped to u, to the reference r and to the plant's flagged
// maximum when it lands within 0.001 below them, and out of the gaps between
// the listed needle assignments' production intervals.
double bp_next_production_target(const ObjectRecord* plant_record, int t, int s, const BpCombination& combination,
                                 std::span<const int> assignments, double r, double u, double g, double step);
