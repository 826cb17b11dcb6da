// The simulator's quantities and sub-steps. Every simulated value is a named
// quantity, an index into the two value vectors of the state: components
// read their neighbours' values of the previous sub-step and write their own
// into the current one. The sub-step schedule splits every horizon step
// into short sub-steps followed by internal ones; each sub-step is then
// accumulated into the output step it starts in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/simulator_state.h"

class TimeSeries;

// Appends a quantity name and returns its index (the count of names before it).
std::int32_t TARQ_sim_add_quantity(SimulatorState* state, std::string name);

// The sub-step lengths (seconds) of the horizon step that starts
// `step_start` seconds into the horizon and lasts `step_seconds`: short
// sub-steps that together make one internal step, then internal steps. No
// sub-step crosses the end of an output step or of the horizon step: where
// a second sub-step would not fit before such an end, the sub-step reaches
// it, stretched over a shorter rest or cut short.
void TARQ_sim_step_layout(const SimulatorState& state, double step_start, double step_seconds,
                          std::vector<double>& lengths);
// Before the build: reserves the component lists for the model's objects
// and room for 1,000 quantity names, and lays out the sub-steps of every
// horizon step (TARQ_sim_step_layout) with their horizon step and the
// output step each starts in. Needs substeps_per_step, step_seconds,
// short_step, internal_step and output_resolution.
void TARQ_sim_prepare_vectors(SimulatorState* state);
// Sizes both value vectors to quantity_count zeros and appends output_count
// rows of quantity_count zeros.
void TARQ_sim_allocate_values(SimulatorState* state);
// After the linking: every value 0, then each component kind's start values,
// then the output rows cleared. The first sub-step's swap turns them into
// its previous values.
void TARQ_sim_reset_values(SimulatorState* state);
// The current values become the previous ones, and the current vector is
// cleared; no copy, no allocation.
void TARQ_sim_swap_values(SimulatorState* state);
// Adds the current values of sub-step `substep`, starting `elapsed` seconds
// into the horizon, into its output row, and the share that runs past that
// row's end into the next row (dropped after the last). Rates are averaged
// over the output step; reservoir surplus and deficit are summed; reservoir
// volume and height keep the value at the end of the step.
void TARQ_sim_accumulate_output(SimulatorState* state, std::int32_t substep, double elapsed);
// After the build: each component copies its neighbours' quantity indices.
void TARQ_sim_link_components(SimulatorState* state);
// One value per sub-step: the series' value at the sub-step's horizon step
// and the scenario (the last point where the series is shorter); "not
// given" (1e40) and a missing series give 0.
std::vector<double> TARQ_sim_series_per_substep(const SimulatorState* state, const TimeSeries* series,
                                                std::int32_t scenario);

// Whether a series can drive the simulation: at no horizon step may it be
// NaN, nor below 0 by more than the optimiser's rounding unless
// `negative_allowed`. Otherwise prints the refusal (message 3535, kind 4,
// naming the attribute, the object and the step) and returns its kind; 0
// when the series is sound or absent.
int TARQ_sim_refuse_void_series(const SimulatorState* state, const TimeSeries* series, std::int32_t scenario,
                                const char* attribute, const char* object_type, const std::string& name,
                                bool negative_allowed);

// Whether the result series hold results of the model now loaded, from a
// run that succeeded (the model preparation fills them with zeros before
// any run; a run that failed, or a model read since, leaves those of no
// model).
bool TARQ_sim_results_exist(const SimulatorState& state);

// The start of horizon step t as the simulator's messages show it
// (day/month hours:minutes).
std::string TARQ_sim_step_time_text(const SimulatorState& state, std::int32_t t);

// " in scenario <name>" for the scenario being simulated when the model has
// several, so that a console line says which; empty for one scenario.
std::string TARQ_sim_scenario_text(const SimulatorState& state);

// Accessors of the components.
inline void sim_set(SimulatorState& state, std::int32_t q, double value) {
  state.current_values[static_cast<std::size_t>(q)] = value;
}
inline void sim_add(SimulatorState& state, std::int32_t q, double value) {
  state.current_values[static_cast<std::size_t>(q)] += value;
}
inline double sim_current(const SimulatorState& state, std::int32_t q) {
  return state.current_values[static_cast<std::size_t>(q)];
}
inline double sim_previous(const SimulatorState& state, std::int32_t q) {
  return state.previous_values[static_cast<std::size_t>(q)];
}
