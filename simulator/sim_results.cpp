/*
 * Turns the output rows of a finished run into time series, one scenario row at a time. The
 * collector asks every component for its outputs; for a river these come back here, either to copy
 * one quantity's column or to get a cleared row to sum into. Both ways keep a series that fits
 * this run and otherwise replace it, so scenarios collected one after another share one series and
 * leave each other's rows alone.
 */
#include "simulator/sim_results.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

// A series an earlier run left is written into only when it is the one
// this run would make: the same output steps from the same start, and a row
// for every scenario of the model. One left by a model of fewer scenarios
// would be replaced at the first scenario it has no row for, and the
// scenarios written before it lost with it.
bool fits_output_steps(const SimulatorState& state, const TimeSeries& series) {
  const tarq_sys* model = state.owner;
  const std::int32_t scenarios = model != nullptr ? std::max(model->n_scenarios, 1) : 1;
  // One point more than there are output steps: 24 steps need 25 points.
  if (series.point_count() != state.output_count + 1 || series.scenario_count() != scenarios) return false;
  if (scenarios > 1 && !series.scenario_dependent()) return false;
  if (model != nullptr && model->settings && model->settings->start_time != series.start_text()) return false;
  for (std::int32_t i = 0; i < series.point_count(); ++i) {
    // The index is widened to 64 bits before the product, so a long horizon at a fine resolution
    // cannot overflow 32 bits.
    if (std::int64_t{series.offset(i)} != std::int64_t{i} * state.output_resolution) return false;
  }
  return true;
}

}  // namespace

void TARQ_sim_new_series(const SimulatorState& state, std::unique_ptr<TimeSeries>& slot, std::int32_t y_unit) {
  TARQ_make_sim_series(slot, state.owner, y_unit);
}

void TARQ_sim_prepare_series(const SimulatorState& state, std::unique_ptr<TimeSeries>& slot, std::int32_t scenario,
                             std::int32_t y_unit) {
  if (!slot || !fits_output_steps(state, *slot)) TARQ_sim_new_series(state, slot, y_unit);
  // Callers add to these points, as the river does with its arriving flow, so values kept from an
  // earlier run would be counted twice.
  for (std::int32_t i = 0; i < slot->point_count(); ++i) slot->set_value(i, scenario, 0.0);
}

void TARQ_sim_write_series(const SimulatorState& state, std::int32_t quantity, std::unique_ptr<TimeSeries>& slot,
                           std::int32_t scenario, std::int32_t y_unit, bool with_start, double start_value) {
  if (!slot || !fits_output_steps(state, *slot)) TARQ_sim_new_series(state, slot, y_unit);
  // With 24 output rows, a start value puts them on points 1 to 24. Without one they fill points 0
  // to 23, and point 24 is not written here.
  const std::int32_t shift = with_start ? 1 : 0;
  if (with_start) slot->set_value(0, scenario, start_value);
  const auto q = static_cast<std::size_t>(quantity);
  for (std::int32_t o = 0; o < state.output_count; ++o) {
    slot->set_value(o + shift, scenario, state.output_rows[static_cast<std::size_t>(o)][q]);
  }
}

void TARQ_sim_collect_results(SimulatorState* state, std::int32_t scenario) {
  for (const auto& gate : state->function_gates) TARQ_sim_collect_gate(*state, *gate, scenario);
  for (const auto& gate : state->schedule_gates) TARQ_sim_collect_gate(*state, *gate, scenario);
  for (const auto& gate : state->percent_gates) TARQ_sim_collect_gate(*state, *gate, scenario);
  for (const auto& gate : state->spill_gates) TARQ_sim_collect_gate(*state, *gate, scenario);
  for (const auto& river : state->rivers) TARQ_sim_collect_river(*state, *river, scenario);
  for (const auto& plant : state->plants) TARQ_sim_collect_plant(*state, *plant, scenario);
  for (const auto& reservoir : state->reservoirs) TARQ_sim_collect_reservoir(*state, *reservoir, scenario);
  for (const auto& creek : state->creek_intakes) TARQ_sim_collect_creek_intake(*state, *creek, scenario);
  for (const auto& junction : state->junctions) TARQ_sim_collect_junction(*state, *junction, scenario);
  for (const auto& network : state->tunnel_networks) TARQ_sim_collect_tunnel_network(*state, *network, scenario);
  if (tarq_sys* owner = state->owner; owner != nullptr) {
    owner->sim_results_present = 1;
    std::vector<char>& simulated = owner->sim_scenarios_simulated;
    // A negative scenario still marks results as present but flags no scenario.
    if (scenario >= 0) {
      // The vector only grows, so flags of scenarios collected earlier survive: scenario 3 on an
      // empty vector gives four entries, the first three 0.
      if (simulated.size() <= static_cast<std::size_t>(scenario)) simulated.resize(static_cast<std::size_t>(scenario) + 1, 0);
      simulated[static_cast<std::size_t>(scenario)] = 1;
    }
  }
}
