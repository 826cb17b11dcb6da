// The steps of a best-profit run that work on whole unit combinations: the
// candidate combinations of a plant, the operating points of each, the walk
// to the plant curve with its checks, and the unit-combination objects the
// results are stored on.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_work_records.h"

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// The plant at one time step t and scenario s whose operating points are
// computed.
struct BpPlantAt {
  tarq_sys* system;
  const ObjectRecord* plant_record;
  int t;
  int s;
};

// The generators' shares of one total production, per generator of the
// plant in generator order.
struct BpSplit {
  std::vector<double> productions;  // MW
  std::vector<double> discharges;   // m3/s
  std::vector<double> dqdp;         // each generator's discharge per MW
  std::vector<int> needles;         // needle combination from 0; 0 without
  double plant_dqdp = 0.0;          // the plant's marginal discharge per MW
};

// What the split of a target over the combination's needle assignments
// reads: the usable assignments, the range's bounds per generator and per
// assignment the split its distribution starts from.
struct BpNeedleSplitRequest {
  const BpCombination& combination;
  std::span<const int> usable;
  std::span<const double> lower;
  std::span<const double> upper;
  const std::vector<std::vector<double>>& start_productions;
  const std::vector<std::vector<double>>& start_discharges;
  double target;
};

// The assignment chosen for a target and its split; the split's needles
// are the assignment's.
struct BpNeedleSplit {
  int assignment = -1;
  BpSplit split;
};

// Fills the step record with the plant's candidate combinations, each with
// `requested_points` points (raised by the production range when `widen`).
void bp_build_candidate_combinations(ObjectRecord* plant_record, BpPlantStep& step, int t, int s,
                                     int requested_points, bool widen);
// Adds the points of combination c; may make c the running combination.
void bp_compute_plant(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int c, int t, int s);
// The needle assignments of the combination usable within [lower, upper]
// per generator, each assignment's total interval set on the way; empty
// without needle generators.
std::vector<int> bp_feasible_needle_assignments(const ObjectRecord* plant_record, BpCombination& combination,
                                                std::span<const double> lower, std::span<const double> upper);
// The usable needle assignment whose interval holds the target and that
// gives the most production per discharge, with its split; its needle
// combinations are then selected on the combination's generators. None when
// no assignment can take the target: the generators keep their selection.
std::optional<BpNeedleSplit> bp_split_over_needle_assignments(const BpPlantAt& at,
                                                              const BpNeedleSplitRequest& request);
// The point of the split with its water cost, appended to the point list of
// combination c.
BpPoint& bp_make_operating_point(const BpPlantAt& at, int c, BpCombination& combination, const BpSplit& split);
// Appends a copy of the point to the combination's best-profit points.
void bp_add_curve_point(BpCombination& combination, int c, const BpPoint& point);
// Fills the step record's plant curve, walking from the running point.
void bp_walk_plant_curve(tarq_sys* system, ObjectRecord* plant_record, int t, int s, BpPlantStep& step,
                         const BpPoint& running_point, int mode);
// One step of that walk down (up) from the current point: appends the next
// point, after a price step where the price changes at equal production,
// and returns it; none where the walk ends.
std::optional<BpPoint> bp_walk_down_step(tarq_sys* system, BpPlantStep& step, const BpPoint& current, int mode);
std::optional<BpPoint> bp_walk_up_step(tarq_sys* system, BpPlantStep& step, const BpPoint& current, int mode);
// The plant curve's consistency checks at the step.
void bp_check_plant_curve(tarq_sys* system, ObjectRecord* plant_record, int t, int s);

// "Plant_G1_G3", "Plant_offline".
std::string bp_unit_combination_name(const ObjectRecord* plant_record, const BpCombination& combination);
// The plant's unit-combination object of the combination's name, created
// when missing.
void bp_find_or_create_unit_combination(tarq_sys* system, ObjectRecord* plant_record,
                                        const BpCombination& combination);
// The plant's unit-combination objects sorted by their number of units.
void bp_sort_unit_combinations(tarq_plant& plant);
