// Storing the results of one plant at one best-profit step on the model.
#pragma once

struct BpPlantStep;
class tarq_generator;
struct ObjectRecord;
class tarq_sys;

// Stores the step record of plant p at step t, scenario s: the combination
// curves on the plant's unit-combination objects, the plant curves
// "best_profit_q", "best_profit_mc", "best_profit_ac" and
// "best_profit_commitment_cost", the generator curves "best_profit_p",
// "best_profit_q", "best_profit_q_p" and "best_profit_needle_comb" (each
// replacing the curve of step t and keeping other steps'), and "ref_prod" at
// (t, s): the sum of the generators' running productions.
void bp_build_unit_combinations(tarq_sys* system, ObjectRecord* plant_record, const BpPlantStep& step, int t, int s);
// Only "ref_prod" of plant p at (t, s), created when missing.
void bp_store_reference_production(tarq_sys* system, ObjectRecord* plant_record, int t, int s);

// The production the generator runs at now at (t, s): its flagged
// production schedule, else its optimised production; a value above 1e10
// (not given) becomes "ref_production", or 0 without one.
double bp_running_production(const tarq_generator& generator, int t, int s);
