/*
 * Sets up and carries the shared tables of a simulation run, all of them held in SimulatorState.
 * The sub-step tables come first, then building components register named quantities, and only
 * then can the value vectors and output rows be sized, because their width is the final quantity
 * count. Linking and resetting follow. During the run, each sub-step swaps the two value vectors,
 * lets components write into the current one, and folds the result into the output rows. The
 * remaining functions turn input series into per-sub-step values, refuse unusable ones and word
 * messages.
 */
#include "simulator/sim_quantities.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "records/scenario.h"
#include "simulator/sim_arrivals.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

constexpr std::size_t kQuantityNameRoom = 1000;

// Clamps before the cast: a count of -1 converted directly to std::size_t would become a huge
// number, and reserve would throw.
std::size_t count_of(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

// Each of the four gate lists gets room for all the gates, so no list has to grow however the
// gates divide among the kinds. Without an owner nothing is reserved and the lists grow as they
// are filled.
void reserve_lists(SimulatorState& state) {
  const tarq_sys* sys = state.owner;
  if (sys == nullptr) return;
  const std::size_t gates = count_of(TARQ_get_n_gates(sys));
  state.reservoirs.reserve(count_of(TARQ_get_n_reservoirs(sys)));
  state.schedule_gates.reserve(gates);
  state.percent_gates.reserve(gates);
  state.function_gates.reserve(gates);
  state.spill_gates.reserve(gates);
  state.rivers.reserve(sys->rivers.size());
  state.generators.reserve(sys->generators.size());
  state.pumps.reserve(sys->pumps.size());
  state.junctions.reserve(count_of(TARQ_get_n_junctions(sys)) + count_of(TARQ_get_n_junction_gates(sys)));
  state.creek_intakes.reserve(count_of(TARQ_get_n_creek_intakes(sys)));
  state.plants.reserve(count_of(TARQ_get_n_plants(sys)));
  state.tunnel_networks.reserve(sys->tunnel_networks.size());
}

// Lays out the sub-steps of horizon step i from index b on by the shared
// layout, with their horizon step.
void lay_out_step(SimulatorState& state, std::int32_t i, std::size_t b, double step_start,
                  std::vector<double>& lengths) {
  TARQ_sim_step_layout(state, step_start, state.step_seconds[static_cast<std::size_t>(i)], lengths);
  // The vectors were sized from substeps_per_step, so that count limits the copy. Writing more
  // lengths than planned would spill into the slots of the next horizon step or past the end of
  // the vectors.
  const std::size_t n = std::min(lengths.size(), static_cast<std::size_t>(std::max(state.substeps_per_step[static_cast<std::size_t>(i)], 0)));
  for (std::size_t j = 0; j < n; ++j) {
    state.substep_length[b + j] = lengths[j];
    state.substep_horizon_step[b + j] = i;
  }
}

// Here t is the start of sub-step b, and a start exactly on a boundary belongs to the next row.
// With a resolution of 3600 and sub-steps of 900, sub-steps 0 to 3 get row 0 and sub-step 4,
// starting at 3600, gets row 1. The row number stops at output_count - 1, so later sub-steps stay
// in the last row.
void map_output_steps(SimulatorState& state) {
  double t = 0.0;
  double boundary = state.output_resolution;
  std::int32_t o = 0;
  for (std::size_t b = 0; b < state.substep_length.size(); ++b) {
    while (t >= boundary && o + 1 < state.output_count) {
      ++o;
      boundary += state.output_resolution;
    }
    state.substep_output_step[b] = o;
    t += state.substep_length[b];
  }
}

}  // namespace

// For example, with short_step 60, internal_step 900 and both the horizon step and the output step
// 3600 long, the result is fifteen sub-steps of 60 up to 900, then three of 900: eighteen in all.
void TARQ_sim_step_layout(const SimulatorState& state, double step_start, double step_seconds,
                          std::vector<double>& lengths) {
  constexpr double kTouch = 1e-9;  // seconds: closer than this counts as reached
  lengths.clear();
  // Only whole short steps count: an internal step of 900 with short steps of 250 gives 3 * 250 =
  // 750.
  const double short_span = std::trunc(state.internal_step / state.short_step) * state.short_step;
  // The fallback to the step's own length keeps the division below from dividing by zero when no
  // output resolution is set.
  const double resolution = state.output_resolution > 0 ? state.output_resolution : step_seconds;
  const double step_end = step_start + step_seconds;
  double t = step_start;
  while (step_end - t > kTouch) {
    // The next cut: the end of the output step t lies in, or the step's end.
    const double cut = std::min(step_end, (std::floor((t + kTouch) / resolution) + 1.0) * resolution);
    while (cut - t > kTouch) {
      // The short phase is measured from the start of the horizon step, not from the last cut, so
      // an output boundary inside the step does not start it again. Subtracting kTouch stops
      // rounding in t from adding one short sub-step too many.
      const double nominal = t - step_start < short_span - kTouch ? state.short_step : state.internal_step;
      // Where a second sub-step would not fit before the cut, this one
      // reaches it: stretched over a rest shorter than a sub-step, or cut
      // short at it.
      const double length = t + 2.0 * nominal > cut + kTouch ? cut - t : nominal;
      // With a nominal 900 and 1300 left before the cut, 1800 would not fit, so a single sub-step
      // of 1300 is taken. With 500 left it is 500, and with exactly 1800 left two of 900 follow.
      lengths.push_back(length);
      t += length;
    }
    // Drops the rounding left in t, so that it does not build up over the following cuts.
    t = cut;
  }
}

// Returns one entry more than there are sub-steps, the last being the end of the final one:
// lengths 60, 60, 900 give 0, 60, 120, 1020.
std::vector<double> TARQ_sim_substep_starts(const SimulatorState& state) {
  std::vector<double> start(state.substep_length.size() + 1, 0.0);
  for (std::size_t b = 0; b < state.substep_length.size(); ++b) start[b + 1] = start[b] + state.substep_length[b];
  return start;
}

// Must run before TARQ_sim_allocate_values: an index handed out later would lie outside the value
// vectors.
std::int32_t TARQ_sim_add_quantity(SimulatorState* state, std::string name) {
  state->quantity_names.push_back(std::move(name));
  return state->quantity_count++;
}

void TARQ_sim_prepare_vectors(SimulatorState* state) {
  reserve_lists(*state);
  if (state->quantity_names.empty()) state->quantity_names.reserve(kQuantityNameRoom);
  std::int64_t total = 0;
  for (std::int32_t n : state->substeps_per_step) total += std::max(n, 0);
  state->substep_count = static_cast<std::int32_t>(total);
  const auto count = static_cast<std::size_t>(total);
  state->substep_length.assign(count, 0.0);
  state->substep_horizon_step.assign(count, 0);
  state->substep_output_step.assign(count, 0);
  std::vector<double> lengths;
  std::size_t b = 0;
  double step_start = 0.0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(state->substeps_per_step.size()); ++i) {
    lay_out_step(*state, i, b, step_start, lengths);
    // Advances by the planned count, not by the number of lengths laid out, so each horizon step's
    // slots start at the sum of the counts before it.
    b += static_cast<std::size_t>(std::max(state->substeps_per_step[static_cast<std::size_t>(i)], 0));
    step_start += state->step_seconds[static_cast<std::size_t>(i)];
  }
  // Runs last because it adds up the lengths of all the sub-steps.
  map_output_steps(*state);
}

void TARQ_sim_allocate_values(SimulatorState* state) {
  const auto n = static_cast<std::size_t>(state->quantity_count);
  state->previous_values.assign(n, 0.0);
  state->current_values.assign(n, 0.0);
  for (std::int32_t o = 0; o < state->output_count; ++o) state->output_rows.emplace_back(n, 0.0);
}

void TARQ_sim_reset_values(SimulatorState* state) {
  std::ranges::fill(state->previous_values, 0.0);
  std::ranges::fill(state->current_values, 0.0);
  SimulatorState& st = *state;
  // The reservoir reset writes its start level and volume into current_values, so it has to follow
  // the fills above, which would erase them.
  for (auto& reservoir : st.reservoirs) TARQ_sim_reset_reservoir(st, *reservoir);
  for (const auto& creek : st.creek_intakes) TARQ_sim_reset_creek_intake(st, *creek);
  for (const auto& junction : st.junctions) TARQ_sim_reset_junction(st, *junction);
  for (const auto& penstock : st.penstocks) TARQ_sim_reset_penstock(st, *penstock);
  for (const auto& plant : st.plants) TARQ_sim_reset_plant(st, *plant);
  for (const auto& network : st.tunnel_networks) TARQ_sim_reset_tunnel_network(st, *network);
  for (std::vector<double>& row : state->output_rows) std::ranges::fill(row, 0.0);
}

// After the swap the current vector holds values from two sub-steps back. They must be cleared
// because sim_add accumulates, and an old flow would be counted again.
void TARQ_sim_swap_values(SimulatorState* state) {
  state->previous_values.swap(state->current_values);
  std::ranges::fill(state->current_values, 0.0);
}

// Must run before the next swap, since it reads both value vectors. For example, with resolution
// 3600, length 900 and elapsed 3000, the row ends at 3600, so f = 2/3 and h = 1/3 split the
// sub-step, while g = 1/6 and l = 1/12 are the parts as shares of an output step. A rate of 12
// adds 2 to this row and 1 to the next.
void TARQ_sim_accumulate_output(SimulatorState* state, std::int32_t substep, double elapsed) {
  const double length = state->substep_length[static_cast<std::size_t>(substep)];
  const std::int32_t o = state->substep_output_step[static_cast<std::size_t>(substep)];
  const double resolution = state->output_resolution;
  const double end = (o + 1) * resolution;
  const double d = length / resolution;
  double f = 1.0;
  double g = d;
  double h = 0.0;
  double l = 0.0;
  const bool runs_past = elapsed + length > end;
  if (runs_past) {
    f = (end - elapsed) / length;
    g = d * f;
    h = 1.0 - f;
    l = d * h;
  }
  const bool into_next = runs_past && o + 1 < state->output_count && f < 1.0;
  std::vector<double>& row = state->output_rows[static_cast<std::size_t>(o)];
  const std::vector<double>& current = state->current_values;
  for (std::size_t q = 0; q < current.size(); ++q) row[q] += current[q] * g;
  if (into_next) {
    std::vector<double>& next = state->output_rows[static_cast<std::size_t>(o) + 1];
    for (std::size_t q = 0; q < current.size(); ++q) next[q] += current[q] * l;
  }
  // Surplus and deficit are volumes per sub-step: summed by share, not
  // averaged. Volume and height are states: their values at the end of the
  // output step. A sub-step that runs past that end moves them at constant
  // flows, so the value at the end lies at the share f of the way.
  const std::vector<double>& previous = state->previous_values;
  for (const auto& reservoir : state->reservoirs) {
    for (std::int32_t q : {reservoir->surplus, reservoir->deficit}) {
      const auto i = static_cast<std::size_t>(q);
      // The loop over all quantities has already added current * g, so adding f - g brings the
      // total to current * f. A surplus of 0.3 with g = 0.25 and f = 1 gets 0.075 there and 0.225
      // here.
      row[i] += current[i] * (f - g);
      if (into_next) state->output_rows[static_cast<std::size_t>(o) + 1][i] += current[i] * (h - l);
    }
    for (std::int32_t q : {reservoir->volume, reservoir->height}) {
      const auto i = static_cast<std::size_t>(q);
      // Assigns instead of adding, which discards the averaged part from the loop above and lets
      // the last sub-step of the row decide.
      row[i] = runs_past ? previous[i] + (current[i] - previous[i]) * f : current[i];
    }
  }
}

void TARQ_sim_link_components(SimulatorState* state) {
  for (const auto& gate : state->function_gates) TARQ_sim_link_gate(*state, *gate);
  for (const auto& gate : state->schedule_gates) TARQ_sim_link_gate(*state, *gate);
  for (const auto& gate : state->percent_gates) TARQ_sim_link_gate(*state, *gate);
  for (const auto& gate : state->spill_gates) TARQ_sim_link_gate(*state, *gate);
  for (const auto& reservoir : state->reservoirs) TARQ_sim_link_reservoir(*state, *reservoir);
  // Reads the spill_gates that TARQ_sim_link_reservoir has just resolved, so it cannot move ahead
  // of that loop.
  TARQ_sim_order_reservoirs(*state);
  for (const auto& river : state->rivers) TARQ_sim_link_river(*state, *river);
  for (const auto& plant : state->plants) TARQ_sim_link_plant(*state, *plant);
  for (const auto& penstock : state->penstocks) TARQ_sim_link_penstock(*state, *penstock);
  for (const auto& junction : state->junctions) TARQ_sim_link_junction(*state, *junction);
  for (const auto& network : state->tunnel_networks) TARQ_sim_link_tunnel_network(*state, *network);
}

std::vector<double> TARQ_sim_series_per_substep(const SimulatorState* state, const TimeSeries* series,
                                                std::int32_t scenario) {
  std::vector<double> values(static_cast<std::size_t>(state->substep_count), 0.0);
  if (series == nullptr || series->point_count() == 0) return values;
  const std::int32_t last = series->point_count() - 1;
  for (std::size_t b = 0; b < values.size(); ++b) {
    // The mapping comes from substep_horizon_step, so TARQ_sim_prepare_vectors must have run. All
    // sub-steps of one horizon step get the same value.
    const double value = series->get_value(std::min(state->substep_horizon_step[b], last), scenario);
    values[b] = is_given(value) ? value : 0.0;
  }
  return values;
}

namespace {
// A schedule below 0 by no more than the optimiser's tolerance is 0: a plan
// written for the simulator carries the solver's rounding (a gate's
// discharge of -3.6e-15, say).
constexpr double kScheduleRounding = 1e-6;
}  // namespace

int TARQ_sim_refuse_void_series(const SimulatorState* state, const TimeSeries* series, std::int32_t scenario,
                                const char* attribute, const char* object_type, const std::string& name,
                                bool negative_allowed) {
  if (series == nullptr || series->point_count() == 0) return 0;
  const std::int32_t last = series->point_count() - 1;
  for (std::int32_t i = 0; i < state->horizon_steps; ++i) {
    const double value = series->get_value(std::min(i, last), scenario);
    // A point without a value is no reason to refuse: TARQ_sim_series_per_substep reads it as 0.
    if (!is_given(value)) continue;
    // NaN needs its own test because comparing it with the tolerance is false. Where negatives are
    // not allowed, -1e-7 passes and -0.01 is refused.
    const bool void_value = std::isnan(value) || (!negative_allowed && value < -kScheduleRounding);
    if (!void_value) continue;
    const std::string text = fmt::format(
        "The simulator cannot use the {:s} of {:s} {:s}: it is {:s} at {:s}. Nothing is simulated for scenario {:d}",
        attribute, object_type, name, std::isnan(value) ? std::string("NaN") : fmt::format("{:g}", value),
        TARQ_sim_step_time_text(*state, i), scenario + 1);
    // The first unusable step ends the check, so at most one message is printed per call.
    return TARQ_mess_print_mess(state->owner, kMessageDiagnosisErrorText, text.c_str());
  }
  return 0;
}

std::string TARQ_sim_step_time_text(const SimulatorState& state, std::int32_t t) {
  return format_date(step_time_string(state.owner, t).c_str(), "%D/%M %2.2h:%2.2m");
}

std::string TARQ_sim_scenario_text(const SimulatorState& state) {
  const tarq_sys* system = state.owner;
  if (system == nullptr || system->scenarios.size() < 2) return {};
  // A negative scenario index is read as the first scenario, and one past the list gives an empty
  // text.
  const auto s = static_cast<std::size_t>(std::max(state.scenario, 0));
  if (s >= system->scenarios.size()) return {};
  return " in scenario " + system->scenarios[s]->name;
}

bool TARQ_sim_results_exist(const SimulatorState& state) {
  return state.owner != nullptr && state.owner->results_valid;
}
