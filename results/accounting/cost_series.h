// Per-object cost and penalty series: after every solve, per reservoir,
// plant and generator, per time step and scenario, the part of the
// objective their LP columns carry; per scenario objective the sum of these
// per time step; and with "create_cuts" the solve summarised as one cut.
//
// The solver call runs them right after the objective breakdown, in the
// order declared here. x and cost are the solved program's column values and
// objective coefficients by column number. Where several columns of one
// object fall on one step and scenario their costs add up, so that the
// series add up to the accounted figures.
#pragma once

class tarq_sys;

// The value at the first position of a column's index tuple whose dimension
// type is `dimension_type` (2 reservoir, 4 plant, 14 generator ...); -1
// when the kind has none or the column is not in the LP catalogue.
int TARQ_lp_column_index_of(const tarq_sys* system, int column, int dimension_type);
// The column's time step: the value at the first position when that
// position is a time step, else -1.
int TARQ_lp_column_time_step(const tarq_sys* system, int column);

// Reservoirs: "end_penalty" (at the last step), "penalty_nok",
// "tactical_penalty", "vow_in_transit", then "end_value" and
// "change_in_end_value" at the last step.
void TARQ_reservoir_cost_series_reset(tarq_sys* system);
void TARQ_reservoir_cost_series(tarq_sys* system, const double* x, const double* cost);
// Plants: "p_constr_penalty", "q_constr_penalty", "schedule_penalty",
// "consumption_penalty_cost", "upflow_penalty_cost"; in the incremental
// description also the penalties of a plant left at 0 below a minimum.
void TARQ_plant_cost_series_reset(tarq_sys* system);
void TARQ_plant_cost_series(tarq_sys* system, const double* x, const double* cost);
// Generators (only with an energy market): "discharge_fee_objective",
// "feeding_fee_objective", "market_income", "startup_cost_mip_objective",
// "startup_cost_total_objective", "schedule_penalty".
void TARQ_generator_cost_series_reset(tarq_sys* system);
void TARQ_generator_cost_series(tarq_sys* system, const double* x, const double* cost);
// Each scenario objective's per-step sum of the series above.
void TARQ_objective_step_series(tarq_sys* system);
// With "create_cuts": the system cut's constant -(z + expected cut values)
// and every reservoir's cut point (start storage, minus its water value).
void TARQ_update_system_cut(tarq_sys* system, double objective_value);
