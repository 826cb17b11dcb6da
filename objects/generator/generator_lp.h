// An ordinary generator in the full description of the program at one time
// step and scenario: discharge segments that follow its final PQ curve at the
// step's head, the production column tied to them by the "P-Q relation" row,
// the on-off column with the limit rows that commit the unit, start and stop
// columns with their costs, and on request binaries that fill the segments
// in order. Every column and row has the tuple (t, s, plant index, generator
// position in its plant), segment-indexed kinds one index more.
//
// The links of the unit to water, busbar and costs are in
// generator_links_lp.h; the plant builder that calls this one per generator
// is in plant_lp.h.
#pragma once

#include <cstdio>
#include <memory>
#include <span>

class LpBuilder;
class XY;
class tarq_busbar;
class tarq_generator;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// The tuple prefix of a unit's columns and rows.
struct UnitStep {
  int t;
  int s;
  int p;  // the plant's index in the plant table
  int g;  // the generator's position in its plant (a needle combination's LP unit number)
};

// Where the plant takes its water from and where it goes: the object above
// the plant, its outlet (null when it has none here) and, for an outlet
// reservoir, the rows receiving the water released at the step with the
// share arriving in each (a row of -1 receives nothing).
struct PlantWaterLinks {
  const ObjectRecord* upstream = nullptr;
  const ObjectRecord* outlet = nullptr;
  std::span<const double> weights;
  std::span<const int> balance_rows;
};

// ---- Decisions ----
// Whether start (or stop) columns are built for a cost: never in the
// incremental description; always when the plant has "ramping_steps";
// else not for a cost of 0 or less; else by "universal_mip" or
// "linear_startup" at 1, not when both are 0, else by the plant's binary
// commitment or its "linear_startup_flag" above 0 at (t, s).
bool TARQ_plant_startup_modelled(double cost, const tarq_sys* system, const tarq_plant* plant, int t, int s);
// Whether segments are filled in order by binaries: never in the incremental
// description; else "universal_strict_pq_uploading"
// 1 or 0 decides; otherwise the plant's "strict_pq_uploading_flag" at least
// 0.5 at (t, s), and, with "strict_pq_uploading_upon_detection" 1, its
// "incorrect_pq_uploading" at least 0.5 too.
bool TARQ_plant_strict_pq_active(const tarq_sys* system, const tarq_plant* plant, int t, int s);

// Generator g (0-based) of the plant; TarqCoreException when it has none.
tarq_generator& TARQ_plant_generator_at(tarq_plant& plant, int g);
// The busbar index a unit feeds: its own busbar's, else its production
// area's (area - 1).
int TARQ_unit_busbar_index(const tarq_busbar* busbar, int production_area);

// ---- The builder ----
// Builds generator g of the plant for (t, s); 1 when built, 0 when the unit
// is not part of the program at the step (unavailable, no usable curve, or
// limits in conflict). unit_work[g] receives the unit's maximum production.
int pq_build_generator(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s, std::FILE* pq_file,
                       const PlantWaterLinks& links, std::span<double> unit_work);
// The same from the unit's original curve on (the curve the unit's PQ
// points give at the step), for callers that have it at hand.
int pq_build_generator_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                  std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> unit_work,
                                  const XY& original);

// A free unit whose convex curve has come to one point (p_min = p_max, or
// limits that leave one discharge): the point's production moved onto the
// limit at the head that it misses by a little (see
// one_point_within_unit_limits).
void pq_one_point_held_to_unit_limits(tarq_sys& system, tarq_generator& generator, int t, int s, double head,
                                      XY& convex);

// The limits of a unit (a needle combination lent to its generator) on its
// convex curve at head h, with its final curve: a scheduled unit runs at the
// curve's first point; else the head's production and discharge limits
// widen the range, the curve's first and last points moving out along
// their segments when the discharge limits lie beyond them.
struct PqUnitLimits {
  double pmin = 0.0;
  double pmax = 0.0;
  double qmin = 0.0;
  double qmax = 0.0;
  std::unique_ptr<XY> final_curve;
};
PqUnitLimits pq_unit_limits_at_head(tarq_sys& system, const ObjectRecord* plant_record, tarq_generator& generator,
                                    int t, int s, double head, const XY& convex, bool scheduled);

// ---- Columns and rows, shared with the other unit builders ----
// The plant's discharge fee at step t in cost per m3/s over the step, 0 when
// not given; the generators' discharge segments carry it.
double TARQ_plant_discharge_fee_per_flow(const tarq_sys* system, const tarq_plant& plant, int t, int s);

// "Generator sum discharge", the "Generator discharge sum" row and one
// "Generator discharge segment" per segment of the final curve (fixed full
// for a scheduled unit), with their order costs; strict uploading rows when
// active.
void pq_discharge_segments(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator,
                           const UnitStep& step, bool scheduled, const XY& final_curve);
// "P-Q relation": production + adjust production = y0 on + sum of slope x
// segment; without an on column (-1) y0 goes to the right-hand side. None
// for a curve of one point.
void pq_relation_row(LpBuilder& lp, const UnitStep& step, const XY& final_curve, int on_column);
// The "Gen on-off" column of the step, or of the step where the plant's own
// period starts when the step lies inside one.
int pq_on_off_column(LpBuilder& lp, const tarq_plant& plant, const UnitStep& step, bool scheduled);
// The four limit rows: quantity - limit x on against 0, or the quantity
// against the limit without an on column (-1).
void pq_min_production_row(LpBuilder& lp, const UnitStep& step, int on_column, double limit);
void pq_max_production_row(LpBuilder& lp, const UnitStep& step, int on_column, double limit);
void pq_min_discharge_row(LpBuilder& lp, const UnitStep& step, int on_column, double limit);
void pq_max_discharge_row(LpBuilder& lp, const UnitStep& step, int on_column, double limit);
// "Generator committed to run": on = 1; nothing without an on column.
void pq_committed_row(LpBuilder& lp, const UnitStep& step, int on_column);
// "Generator startup" with the "Gen startup" column, and "Generator stop"
// with "Gen stop", priced by the generator's costs at the step.
void pq_startup_rows(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& step,
                     int on_column);
void pq_stop_rows(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& step,
                  int on_column);
// Binaries and rows that let a segment carry water only when every segment
// below it is full.
void pq_strict_uploading_rows(LpBuilder& lp, const UnitStep& step);
