// One pump of a plant in the program at a time step, in the full
// description (with on-off, start and stop columns) and in the incremental
// one (a built pump runs, within its curve). The pump's PQ curve goes
// through the chain original, convex, final at the step's head; its
// columns and rows are those of pump_lp.h under the tuple (t, s, plant
// index, pump index in its plant).
#pragma once

#include <cstdio>
#include <span>

#include "objects/generator/generator_lp.h"

class XY;
class tarq_sys;
struct ObjectRecord;

// Builds pump k of the plant for (t, s); 1 when it entered the program, 0
// when not (off, unavailable, or no curve). Slot k of the two arrays
// receives the largest consumption and upflow of its convex curve. The
// pump's "min_cons" and "max_cons" at (t, s) receive its consumption range.
int pq_build_pump(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s, std::FILE* pq_file,
                  const PlantWaterLinks& links, std::span<double> max_consumption, std::span<double> max_upflow);
int pq_build_pump_incremental(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                              std::FILE* pq_file, const PlantWaterLinks& links);

// The same from the pump's original curve on (what its PQ points give at
// the step), for callers that have it at hand.
int pq_build_pump_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                             std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> max_consumption,
                             std::span<double> max_upflow, const XY& original);
int pq_build_pump_incremental_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                                         std::FILE* pq_file, const PlantWaterLinks& links, const XY& original);
