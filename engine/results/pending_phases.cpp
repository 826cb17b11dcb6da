// Phases and pieces of the post-processing still to come; each does nothing
// until its own file replaces it.
#include "engine/results/result_pass.h"
#include "engine/results/result_phases.h"

// Universal penalty columns the solution uses.
int TARQ_results_universal_penalties(ResultPass& /*pass*/) { return 0; }
// Head-difference gate checks and gate peak flows.
int TARQ_results_gates(ResultPass& /*pass*/) { return 0; }
// Perturbation costs of fractional start columns.
int TARQ_results_start_perturbation(ResultPass& /*pass*/) { return 0; }
// Plant and gate penalty reports, overflow, creek intakes, schedule penalties.
int TARQ_results_plant_gate_penalties(ResultPass& /*pass*/) { return 0; }
// Local water and energy values, local incremental costs.
int TARQ_results_local_water_values(ResultPass& /*pass*/) { return 0; }
// Generator reserve results by column kind.
int TARQ_results_generator_reserves(ResultPass& /*pass*/) { return 0; }

// Plant head and production recomputation.
void TARQ_plant_recompute_steps(tarq_sys* /*system*/, ObjectRecord* /*plant*/, const double* /*x*/, int /*t*/,
                                int /*s*/) {}
// Reservoir peak-volume results.
void TARQ_reservoir_peak_volume_penalty(tarq_sys* /*system*/, tarq_reservoir& /*reservoir*/, int /*s*/,
                                        const double* /*x*/) {}
// Reservoir flood-volume cost results.
void TARQ_reservoir_flood_volume_penalty(tarq_sys* /*system*/, tarq_reservoir& /*reservoir*/, int /*s*/,
                                         const double* /*x*/) {}
// Plant reserve results.
void TARQ_plant_reserve_results(tarq_sys* /*system*/, tarq_plant& /*plant*/, int /*t*/, int /*s*/,
                                const double* /*x*/) {}
// Needle-combination results.
void TARQ_plant_needle_comb_results(tarq_sys* /*system*/, tarq_plant& /*plant*/, int /*t*/, int /*s*/,
                                    const double* /*x*/) {}

// Objective breakdown, cost series, system cut and penalty summaries.
void TARQ_account_solution(tarq_sys* /*system*/, const double* /*x*/) {}
