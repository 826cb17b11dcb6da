#include "objects/reserve/reserve_activation_lp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/plant/plant_water_values.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

constexpr double kTiny = 1e-6;

const ObjectRecord* first_input(const tarq_plant& plant) {
  const ObjectRecord* record = plant.record;
  return record != nullptr && record->n_inputs > 0 ? record->inputs[0] : nullptr;
}

const ObjectRecord* first_output(const tarq_plant& plant) {
  const ObjectRecord* record = plant.record;
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_RESERVOIR) return nullptr;
  return static_cast<const tarq_reservoir*>(record->object);
}

const tarq_tunnel* tunnel_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_TUNNEL) return nullptr;
  return static_cast<const tarq_tunnel*>(record->object);
}

// A zero series on the model's grid, one point per step plus one.
std::unique_ptr<TimeSeries> grid_series(tarq_sys& system) {
  const TimeResolution& axis = *system.time_resolution;
  auto series = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                             axis.time_unit, 0, kInterpolateHoldPrevious, 0, 0, true);
  series->zero_on_time_grid(&system);
  return series;
}

// Keeps the first series of a reservoir.
TimeSeries* insert(tarq_sys& system, ActivationTable& table, const tarq_reservoir& reservoir) {
  const auto [at, inserted] = table.try_emplace(&reservoir, nullptr);
  if (!inserted) return nullptr;
  at->second = grid_series(system);
  return at->second.get();
}

int step_count(const tarq_sys& system) { return system.time_resolution->step_count; }

int step_length(const tarq_sys& system, int t) {
  return system.time_resolution->step_lengths[static_cast<std::size_t>(t)];
}

// Which side of the plant a table is for: the reservoirs above lose the
// water an activated MW takes through the plant, those below gain it.
enum class Side { kAbove, kBelow };

// Mm3 of water that one MW held over step t takes, at E MWh per Mm3.
double volume_per_mw(const tarq_sys& system, int t, double E) {
  return step_hours(system.time_resolution->time_unit, step_length(system, t)) / E;
}

// The reservoir with h(t) / E at every step; no entry without a positive
// E, which would make the coefficients infinite.
void reservoir_entry(tarq_sys& system, ActivationTable& table, const tarq_reservoir& reservoir, double E, int s) {
  if (E <= 0.0) return;
  TimeSeries* series = insert(system, table, reservoir);
  if (series == nullptr) return;
  for (int t = 0; t < step_count(system); ++t) series->set_value(t, s, volume_per_mw(system, t, E));
}

// The boundary reservoirs of the tunnel's network, each with its share of
// the plant's flow times h(t) / E. The share is the reservoir's volume
// change per m3/s more of the plant's flow, with the network loaded for
// each step as the program sees it and solved over it, divided by the volume
// that m3/s carries in the step: a lone reservoir takes the whole h(t) / E,
// as one directly above or below the plant does, on steps of any length.
// Above the plant E is the reservoir's own conversion factor (no entry when
// it is not positive: a walk from it met no plant or pump); below it is the
// factor of the water above, as for a reservoir directly below.
void tunnel_entries(tarq_sys& system, ActivationTable& table, const tarq_tunnel& tunnel, const tarq_plant& plant,
                    Side side, double E_below, int s) {
  TunnelNetwork& network = tunnel_network_of(tunnel);
  const auto factor_of = [&](const tarq_reservoir& reservoir) {
    return side == Side::kAbove ? reservoir.energy_conversion_factor : E_below;
  };
  std::vector<std::pair<const tarq_reservoir*, TimeSeries*>> entries;
  for (const tarq_reservoir* reservoir : network.reservoirs) {
    if (factor_of(*reservoir) <= 0.0) continue;
    if (TimeSeries* series = insert(system, table, *reservoir)) entries.emplace_back(reservoir, series);
  }
  if (entries.empty()) return;
  const int unit = system.time_resolution->time_unit;
  // Indexed by table slot, so sized to the table.
  std::vector<double> sensitivity(static_cast<std::size_t>(TARQ_reservoir_capacity(&system)), 0.0);
  for (int t = 0; t < step_count(system); ++t) {
    const double carried = flow_to_volume(unit, step_length(system, t), 1.0);
    if (carried <= 0.0) continue;
    tunnel_network_load_for_program(system, network, t, s);
    TARQ_tunnel_volume_sensitivity(system, network, plant, sensitivity.data());
    for (const auto& [reservoir, series] : entries) {
      const double share = sensitivity[static_cast<std::size_t>(reservoir->reservoir_index)] / carried;
      const double moved = side == Side::kAbove ? -share : share;
      series->set_value(t, s, moved * volume_per_mw(system, t, factor_of(*reservoir)));
    }
  }
}

void side_entries(tarq_sys& system, ActivationTable& table, const tarq_plant& plant, const ObjectRecord* object,
                  Side side, double E, int s) {
  if (const tarq_reservoir* reservoir = reservoir_of(object)) {
    reservoir_entry(system, table, *reservoir, E, s);
  } else if (const tarq_tunnel* tunnel = tunnel_of(object)) {
    tunnel_entries(system, table, *tunnel, plant, side, E, s);
  }
}

// MWh per Mm3 of the water above the plant: the reservoir's factor, or the
// largest factor of the network's boundary reservoirs that was computed
// from this plant, else 1000 x the plant's own factor (kWh per m3).
double upstream_conversion_factor(tarq_sys& system, const tarq_plant& plant, int s) {
  const ObjectRecord* input = first_input(plant);
  if (const tarq_reservoir* reservoir = reservoir_of(input)) return reservoir->energy_conversion_factor;
  const tarq_tunnel* tunnel = tunnel_of(input);
  if (tunnel == nullptr) return 0.0;
  double largest = 0.0;
  for (const tarq_reservoir* reservoir : tunnel_network_of(*tunnel).reservoirs) {
    if (reservoir->plant_below == plant.record) largest = std::max(largest, reservoir->energy_conversion_factor);
  }
  if (largest > 0.0) return largest;
  return 1000.0 * TARQ_plant_energy_conversion_factor(&system, plant.record, 0, s);
}

bool has_delivery(tarq_sys& system, const tarq_plant& plant, int s, int k) {
  const LpBuilder lp(system);
  const int p = TARQ_plant_index(plant.record);
  return !lp.query(lp_col::kReserveGeneratorDelivery, kLpAny, s, p, kLpAny, kLpAny, k).empty() ||
         !lp.query(lp_col::kPumpReserveDelivery, kLpAny, s, p, kLpAny, k).empty();
}

bool timed(const tarq_sys& system, const tarq_plant& plant, int k) {
  return TARQ_plant_activation_time(system, plant, k) >= kTiny;
}

bool any_type_qualifies(tarq_sys& system, const tarq_plant& plant, int s) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (timed(system, plant, k) && has_delivery(system, plant, s, k)) return true;
  }
  return false;
}

}  // namespace

ActivationTable TARQ_plant_activation_object_map(tarq_sys& system, const tarq_plant& plant, int s) {
  ActivationTable table;
  const ObjectRecord* input = first_input(plant);
  const tarq_reservoir* reservoir = reservoir_of(input);
  side_entries(system, table, plant, input, Side::kAbove, reservoir ? reservoir->energy_conversion_factor : 0.0, s);
  return table;
}

ActivationTable TARQ_plant_activation_factor_map(tarq_sys& system, const tarq_plant& plant, int s) {
  ActivationTable table;
  const ObjectRecord* output = first_output(plant);
  if (reservoir_of(output) == nullptr && tunnel_of(output) == nullptr) return table;
  side_entries(system, table, plant, output, Side::kBelow, upstream_conversion_factor(system, plant, s), s);
  return table;
}

void TARQ_build_reserve_activation_lp(tarq_sys& system, const tarq_plant& plant, int s) {
  if (!any_type_qualifies(system, plant, s)) return;
  const ActivationTable upstream = TARQ_plant_activation_object_map(system, plant, s);
  const ActivationTable downstream = TARQ_plant_activation_factor_map(system, plant, s);
  const int steps = step_count(system);
  for (int k = 0; k < kReserveTypeCount; ++k) {
    const double T = TARQ_plant_activation_time(system, plant, k);
    if (T < kTiny) continue;
    for (int t = 0; t < steps; ++t) {
      const double x = TARQ_plant_activation_factor(system, plant, t, s, k);
      if (x < kTiny || x == kValueNotGiven) continue;
      TARQ_plant_activation_rows(system, plant, t, s, k, 1, T, x, upstream);
      TARQ_plant_activation_rows(system, plant, t, s, k, 0, T, x, downstream);
    }
  }
}

int reserve_activation_lp_call(const LpBuildCall& call) {
  tarq_sys& system = *call.system;
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(system.object_tables.plants)) {
    if (call.object >= 0 && p != call.object) continue;
    TARQ_build_reserve_activation_lp(system, plant, call.scenario);
  }
  return 0;
}
