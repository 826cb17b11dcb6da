#include "simulator/sim_reservoir.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "simulator/sim_built_record.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_results.h"

namespace {

constexpr double kMm3PerM3 = 1e-6;
// The volume step and the level step of the spill correction's difference
// quotients.
constexpr double kSpillVolumeStep = 0.001;
constexpr double kSpillLevelStep = 0.001;

// Value of a series at point t (the last point where the series is
// shorter), or none.
bool series_point(const TimeSeries* series, std::int32_t t, std::int32_t s, double& value) {
  if (series == nullptr || series->point_count() == 0) return false;
  value = series->get_value(std::min(t, series->point_count() - 1), s);
  return true;
}

bool in_inflow_mode(const SimulatorState& state, const tarq_reservoir& r, std::int32_t t, std::int32_t s) {
  if (state.print_inflow == 0) return false;
  double flag = 1.0;
  return !series_point(r.sim_inflow_flag.get(), t, s, flag) || flag == 1.0;
}

// The spill record of the gate in a record slot: a gate of "special_type" 1
// built as a spill gate.
const SimSpillGate* spill_gate_at(const SimulatorState& state, const ObjectRecord* slot) {
  const tarq_gate* gate = TARQ_gate_of(slot);
  if (gate == nullptr || gate->special_type != 1) return nullptr;
  const SimGate* record = state.gate_records.find(gate);
  if (record == nullptr || record->kind != SimGateKind::kSpill) return nullptr;
  return static_cast<const SimSpillGate*>(record);
}

void count_limit(std::int32_t& count, std::int32_t& first_step, std::int32_t t) {
  if (count == 0) first_step = t;
  ++count;
}

void normal_step(SimulatorState& state, SimReservoir& res, std::int32_t b, std::int32_t t) {
  const tarq_reservoir& r = *res.reservoir;
  const double length = state.substep_length[static_cast<std::size_t>(b)];
  const double per_flow = length * kMm3PerM3;  // Mm3 per m3/s over the sub-step
  const double inflow = res.inflow[static_cast<std::size_t>(b)];
  const double previous = sim_previous(state, res.volume);
  double v = (sim_current(state, res.flow_in) + inflow) * per_flow + previous - sim_current(state, res.flow_out) * per_flow;
  double h = reservoir_level_from_volume(r, v);
  const SimSpillGate* spill = v > r.max_vol ? res.spill_gates[1] : nullptr;
  if (spill != nullptr) {
    // The spill at the level the volume would reach without it drains more
    // than the sub-step allows: it is taken at the level the volume reaches
    // with it, linearised over the sub-step's own length (q' dh/dV L), so
    // that the reservoir settles where its flow description passes the
    // inflow whatever the sub-step.
    const double q = spill->level_table.value(h);
    const double h2 = reservoir_level_from_volume(r, v + kSpillVolumeStep);
    const double q2 = spill->level_table.value(h + kSpillLevelStep);
    const double spilled = q / (1.0 + (q2 - q) / kSpillLevelStep * per_flow * (h2 - h) / kSpillVolumeStep);
    TARQ_sim_spill(state, *spill, spilled);
    v = (sim_current(state, res.flow_in) + inflow) * per_flow + previous - sim_current(state, res.flow_out) * per_flow;
    h = reservoir_level_from_volume(r, v);
  }
  const double vmax = reservoir_max_volume(r);
  double surplus = 0.0;
  double deficit = 0.0;
  if (v > vmax) {
    surplus = v - vmax;
    v = vmax;
    count_limit(res.overflow_count, res.first_overflow_step, t);
  } else if (v < 0.0) {
    deficit = -v;
    v = 0.0;
    count_limit(res.dry_count, res.first_dry_step, t);
  }
  sim_set(state, res.volume, v);
  sim_set(state, res.height, h);
  sim_set(state, res.surplus, surplus);
  sim_set(state, res.deficit, deficit);
}

void inflow_step(SimulatorState& state, const SimReservoir& res, std::int32_t b) {
  const tarq_reservoir& r = *res.reservoir;
  const double length = state.substep_length[static_cast<std::size_t>(b)];
  const double v = res.volume_schedule[static_cast<std::size_t>(b) + 1];
  const double h = reservoir_level_from_volume(r, v);
  if (r.flow_descr && !r.flow_descr->empty() && h > r.flow_descr->xmin()) {
    for (const SimSpillGate* spill : res.spill_gates) {
      if (spill != nullptr) TARQ_sim_spill(state, *spill, spill->level_table.value(h));
    }
  }
  const double in = length * sim_current(state, res.flow_in) * kMm3PerM3;
  const double out = length * sim_current(state, res.flow_out) * kMm3PerM3;
  sim_set(state, res.volume, v);
  sim_set(state, res.height, h);
  sim_set(state, res.derived_inflow, (v - sim_previous(state, res.volume) + out - in) / kMm3PerM3 / length);
}

// Sub-step boundary volumes running linearly through each horizon step
// from its start volume to its end volume.
std::vector<double> volume_schedule(const SimulatorState& state, const tarq_reservoir& r, std::int32_t s) {
  std::vector<double> volumes(static_cast<std::size_t>(state.substep_count) + 1, 0.0);
  std::size_t b = 0;
  double end = 0.0;
  for (std::int32_t i = 0; i < state.horizon_steps; ++i) {
    const std::int32_t m = std::max(state.substeps_per_step[static_cast<std::size_t>(i)], 0);
    const auto [start, stop] = TARQ_sim_reservoir_volume_pair(r, i, s);
    for (std::int32_t j = 0; j < m; ++j) volumes[b + static_cast<std::size_t>(j)] = start + (stop - start) / m * j;
    b += static_cast<std::size_t>(m);
    end = stop;
  }
  volumes.back() = end;
  return volumes;
}

}  // namespace

namespace {

// The volume at the start of step t (t may be the horizon's end) from the
// first source that gives one: the volume schedule, the level schedule,
// the optimised storage. A point a source leaves without a value passes
// on to the next source; 0 where none gives one.
double scheduled_volume(const tarq_reservoir& reservoir, std::int32_t t, std::int32_t s) {
  double value = 0.0;
  if (series_point(reservoir.sim_volume_schedule.get(), t, s, value) && is_given(value)) return value;
  if (series_point(reservoir.sim_level_schedule.get(), t, s, value) && is_given(value)) {
    return reservoir_volume_from_level(reservoir, value, true);
  }
  if (series_point(reservoir.storage.get(), t, s, value) && is_given(value)) return value;
  return 0.0;
}

}  // namespace

std::pair<double, double> TARQ_sim_reservoir_volume_pair(const tarq_reservoir& reservoir, std::int32_t t,
                                                         std::int32_t s) {
  return {scheduled_volume(reservoir, t, s), scheduled_volume(reservoir, t + 1, s)};
}

int TARQ_sim_build_reservoir(SimulatorState* state, ObjectRecord* record, std::int32_t s) {
  auto& r = *static_cast<tarq_reservoir*>(record->object);
  SimBuiltRecord<SimReservoir> built;
  if (!r.vol_head) {
    return TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "vol_head", "reservoir", record->name);
  }
  built->reservoir = &r;
  built->record = record;
  built->start_volume = reservoir_start_volume(r);
  built->start_level = reservoir_start_level(r);
  built->inflow = TARQ_sim_series_per_substep(state, r.inflow.get(), s);
  if (state->print_inflow != 0) built->volume_schedule = volume_schedule(*state, r, s);
  SimReservoir& res = built.file(state->reservoirs, state->reservoir_records, r);
  const std::string name = record->name;
  res.flow_in = TARQ_sim_add_quantity(state, "Rsv " + name + " flow in");
  res.flow_out = TARQ_sim_add_quantity(state, "Rsv " + name + " flow out");
  res.height = TARQ_sim_add_quantity(state, "Rsv " + name + " height");
  res.volume = TARQ_sim_add_quantity(state, "Rsv " + name + " volume");
  res.surplus = TARQ_sim_add_quantity(state, "Rsv " + name + " water surplus");
  res.deficit = TARQ_sim_add_quantity(state, "Rsv " + name + " water deficit");
  res.derived_inflow = TARQ_sim_add_quantity(state, "Rsv " + name + " flow inflow");
  return 0;
}

void TARQ_sim_link_reservoir(const SimulatorState& state, SimReservoir& reservoir) {
  for (std::size_t k = 0; k < reservoir.spill_gates.size(); ++k) {
    reservoir.spill_gates[k] = spill_gate_at(state, reservoir.record->outputs[k]);
  }
}

void TARQ_sim_order_reservoirs(SimulatorState& state) {
  // Depth: the longest chain of spilling reservoirs above. A chain longer
  // than the reservoir count is a loop of spills, which no order can serve;
  // the bound ends the walk.
  const std::size_t n = state.reservoirs.size();
  const auto index_of = [&](const ObjectRecord* record) {
    std::size_t k = 0;
    while (k < n && state.reservoirs[k]->record != record) ++k;
    return k;
  };
  std::vector<std::pair<std::size_t, std::size_t>> spills;  // (from, into)
  for (std::size_t a = 0; a < n; ++a) {
    const SimReservoir& reservoir = *state.reservoirs[a];
    for (std::size_t k = 0; k < reservoir.spill_gates.size(); ++k) {
      if (reservoir.spill_gates[k] == nullptr) continue;
      const std::size_t b = index_of(reservoir.record->outputs[k]->outputs[0]);
      if (b < n) spills.emplace_back(a, b);
    }
  }
  std::vector<std::size_t> depth(n, 0);
  bool deeper = true;
  for (std::size_t pass = 0; deeper && pass < n; ++pass) {
    deeper = false;
    for (const auto& [a, b] : spills) {
      if (depth[b] < depth[a] + 1) {
        depth[b] = depth[a] + 1;
        deeper = true;
      }
    }
  }
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = k;
  std::ranges::stable_sort(order, {}, [&](std::size_t k) { return depth[k]; });
  state.reservoir_order.clear();
  for (std::size_t k : order) state.reservoir_order.push_back(state.reservoirs[k].get());
}

void TARQ_sim_reset_reservoir(SimulatorState& state, SimReservoir& reservoir) {
  reservoir.dry_count = 0;
  reservoir.overflow_count = 0;
  sim_set(state, reservoir.height, reservoir.start_level);
  sim_set(state, reservoir.volume, reservoir.start_volume);
}

void TARQ_sim_reservoir_step(SimulatorState& state, SimReservoir& reservoir, std::int32_t b, std::int32_t t,
                             std::int32_t s) {
  if (in_inflow_mode(state, *reservoir.reservoir, t, s) && !reservoir.volume_schedule.empty()) {
    inflow_step(state, reservoir, b);
  } else {
    normal_step(state, reservoir, b, t);
  }
}

void TARQ_sim_collect_reservoir(SimulatorState& state, const SimReservoir& reservoir, std::int32_t s) {
  tarq_reservoir& r = *reservoir.reservoir;
  TARQ_sim_write_series(state, reservoir.volume, r.sim_storage, s, unit::MM3, true, reservoir.start_volume);
  TARQ_sim_write_series(state, reservoir.height, r.sim_head, s, unit::METER, true, reservoir.start_level);
  TARQ_sim_write_series(state, reservoir.derived_inflow, r.sim_inflow, s, unit::M3S, false, 0.0);
  TARQ_sim_write_series(state, reservoir.surplus, r.sim_water_surplus, s, unit::MM3, false, 0.0);
  TARQ_sim_write_series(state, reservoir.deficit, r.sim_water_deficit, s, unit::MM3, false, 0.0);
}
