// Gross-head limits of units: the head of the plant (the level above less
// the level below) at least "gross_head_min" and at most "gross_head_max"
// while the unit runs, and at least "startup_gross_head_min" when it starts.
// Each limit is a row per pair of a reservoir above and one below the plant
// on their "Reservoir level" columns, switched by the unit
// (unit_switched_limits.h). A limit counts at (t, s) when its series exists,
// its flag series is on there and its value is given.
//
// Row tuples are (t, s, P, u, a, b): P the unit's "plant_number", u its
// number in the plant less 1, a and b the reservoirs above and below.
#pragma once

#include <string_view>
#include <vector>

class tarq_generator;
class tarq_pump;
class tarq_sys;
struct ObjectRecord;

// The reservoirs on one side of a plant with their level columns of the
// step the rows read (-1 where a reservoir has none), in the same order.
struct PlantHeadSide {
  std::vector<int> reservoirs;
  std::vector<int> columns;
};

// The minimum and maximum rows of every unit of every plant with head
// limits at (t, s). A plant with no reservoir on a side gets none.
void TARQ_gross_head_limit_rows(tarq_sys* sys, int t, int s);
// The startup rows of every unit of every plant with a startup head limit
// at (t, s): on the levels at the end of step t - 1; at step 0 in the full
// description on the reservoirs' start levels; none at step 0 in the
// incremental description.
void TARQ_startup_gross_head_rows(tarq_sys* sys, int t, int s);

// The reservoir indices of a plant side: a reservoir record's own; for a
// tunnel record those of every reservoir of its network, in network order
// (a tunnel outside every network throws TarqCoreException); none for other
// kinds or no record.
std::vector<int> plant_side_reservoirs(const ObjectRecord* record);
// The reservoirs of the side with their level columns at (t, s).
PlantHeadSide plant_side_level_columns(const tarq_sys* sys, const ObjectRecord* record, int t, int s);

// The rows of one limit of one unit for every pair whose level columns both
// exist; kind "min" or "max". The maximum row is h_up - h_down + (M - v).on
// <= M, with M at least the largest head the two level columns allow, so
// that it leaves the head free while the unit does not run.
void gen_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                         const tarq_generator& generator, double limit, int t, int s, std::string_view kind);
void pump_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                          const tarq_pump& pump, double limit, int t, int s, std::string_view kind);
// The startup rows of one unit: h_up - h_down - v.start >= 0 on the sides'
// columns (step t - 1) for t > 0; at step 0 the start levels of the sides'
// reservoirs in the right-hand side instead.
void gen_startup_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                                 const tarq_generator& generator, double limit, int t, int s);
void pump_startup_gross_head_rows(tarq_sys* sys, const PlantHeadSide& upper, const PlantHeadSide& lower,
                                  const tarq_pump& pump, double limit, int t, int s);
