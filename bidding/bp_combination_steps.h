// The steps of a best-profit run that work on whole unit combinations: the
// candidate combinations of a plant, the operating points of each, the walk
// to the plant curve with its checks, and the unit-combination objects the
// results are stored on. Until they are built each throws TarqCoreException
// naming best-profit combinations.
#pragma once

#include <optional>
#include <string>

#include "bidding/bp_work_records.h"

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Fills the step record with the plant's candidate combinations, each with
// `requested_points` points (raised by the production range when `widen`).
void bp_build_candidate_combinations(ObjectRecord* plant_record, BpPlantStep& step, int t, int s,
                                     int requested_points, bool widen);
// Adds the points of combination c; may make c the running combination.
void bp_compute_plant(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int c, int t, int s);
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
