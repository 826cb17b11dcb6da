// The PQ points of one unit at a time step: where along its discharge range
// they lie (minimum, best efficiency, maximum, evenly spaced points between
// them and the discharge of the last solution), and the points themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/generator/unit_operating_point.h"
#include "objects/pq_curve/pq_point_array.h"

class tarq_plant;
class tarq_sys;
struct UnitCombinationTable;

// Positions and, per position, its point; points not computed yet carry
// the head kUnknownPointHead.
struct UnitPqPoints {
  PqPointArray positions;
  std::vector<UnitPoint> points;
};

// The base positions of the unit (0-based generator or pump index of kind
// 7 or 10) with n_below segments between its minimum and best-efficiency
// points and n_above between that and its maximum, with the last solution's
// discharge x inserted as a point of its own unless a position lies within
// 0.001 of it. No segments give the maximum point alone; limits closer than
// 0.001 the minimum point alone; a maximum below the minimum none (message
// 3533, once per system). A best point not strictly inside the range is
// dropped and the positions are evenly spaced.
std::unique_ptr<UnitPqPoints> TARQ_unit_base_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                       int32_t unit, int32_t kind, int32_t n_below, int32_t n_above,
                                                       double x);

// The unit's positions at (t, s): its stored positions with the last
// solution's discharge added when dynamic segmentation lets it reuse them;
// a single maximum point for a scheduled unit (and for a pump with a
// single-point curve); else the base positions. `needle` is the needle
// combination the caller has lent a Pelton generator (0 for others). A
// generator's store keeps a copy of the positions returned. Null for none.
std::unique_ptr<UnitPqPoints> TARQ_unit_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                  int32_t unit, int32_t needle, int32_t kind, int32_t n_below,
                                                  int32_t n_above);

// The unit's PQ curve at (t, s): one point per position, in order, as a
// one-combination table with the gross head as reference head; null when
// no positions result.
std::unique_ptr<UnitCombinationTable> TARQ_unit_pq_curve_at_step(tarq_sys* system, tarq_plant& plant, int32_t t,
                                                                 int32_t s, int32_t unit, int32_t needle,
                                                                 int32_t kind, int32_t n_below, int32_t n_above);
