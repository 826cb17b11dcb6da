// The simulator's results: the output rows written onto the objects'
// "sim_" series after the time loop.
#pragma once

#include <cstdint>
#include <memory>

#include "core/settings/simulator_state.h"

class TimeSeries;

// Writes the column of one quantity of the output rows into row `scenario`
// of the series in `slot`: with a start value, point 0 takes it and output
// row i goes to point i + 1; without, row i goes to point i. An empty slot,
// or a series an earlier run left on other output steps, from another start
// or with another number of scenario rows, gets a new series on the output
// steps (TARQ_make_sim_series).
void TARQ_sim_write_series(const SimulatorState& state, std::int32_t quantity, std::unique_ptr<TimeSeries>& slot,
                           std::int32_t scenario, std::int32_t y_unit, bool with_start, double start_value);
// Makes the series in `slot` anew on the output steps (all 0).
void TARQ_sim_new_series(const SimulatorState& state, std::unique_ptr<TimeSeries>& slot, std::int32_t y_unit);
// A series in `slot` ready to be summed into for `scenario`: the one there
// when it fits the output steps and the scenario, else a new one; the
// scenario's row set to 0, the other scenarios' rows kept.
void TARQ_sim_prepare_series(const SimulatorState& state, std::unique_ptr<TimeSeries>& slot, std::int32_t scenario,
                             std::int32_t y_unit);

// After the time loop: every simulation output of every component, kind by
// kind (gates, rivers, reservoirs), then the system object's flag that
// simulated results are present.
void TARQ_sim_collect_results(SimulatorState* state, std::int32_t scenario);
