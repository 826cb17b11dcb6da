#include "objects/head/head_optimization.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_units.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/power_system/busbar.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

constexpr double kPercent = 0.01;
constexpr double kPowerPerFlowHead = 0.001;  // MW per (m3/s x m x m/s2)
constexpr double kGeneratorShare = 1.0;
constexpr double kJunctionShare = 0.5;  // each of the two reservoirs carries half of the generator's correction
constexpr double kPumpShare = -1.0;
// The state corrections count 90 % of the head change a gate configuration
// brings, leaving room for what the linearisation misses.
constexpr double kStateHeadShare = 0.9;
constexpr int kUpperSide = 1;
constexpr int kLowerSide = 0;

double result_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

const tarq_reservoir& reservoir_of(const ObjectRecord* record) {
  return *static_cast<const tarq_reservoir*>(record->object);
}

// Metres of level per Mm3 at storage v, over the given share of the volume.
double storage_slope(const tarq_reservoir& reservoir, double v, double share) {
  const double dv = share * reservoir.max_vol;
  if (dv <= 0.0) return 0.0;
  return (reservoir_level_from_volume(reservoir, v + dv) - reservoir_level_from_volume(reservoir, v)) / dv;
}

// Change of the turbine efficiency (fraction) per metre of head at discharge
// q, between the curves whose reference heads lie around the head; 0 unless
// two different curves enclose it.
double efficiency_per_metre(const tarq_generator& generator, double head, double q) {
  if (generator.turb_eff_curves == nullptr) return 0.0;
  const auto [upper, lower] = generator.turb_eff_curves->curves_around(head);
  if (upper == nullptr || lower == nullptr || upper == lower) return 0.0;
  const double span = upper->reference_value() - lower->reference_value();
  if (span <= 0.0) return 0.0;
  return (kPercent * upper->y_at(false, q) - kPercent * lower->y_at(false, q)) / span;
}

int generator_busbar(const tarq_plant& plant, const tarq_generator& generator, int j, int t, int s) {
  return generator.busbar != nullptr ? generator.busbar->index : TARQ_generator_production_area(plant, j, t, s) - 1;
}

int pump_busbar(const tarq_plant& plant, const tarq_pump& pump, int t, int s) {
  return pump.busbar != nullptr ? pump.busbar->index : TARQ_plant_production_area(plant, t, s) - 1;
}

// One reservoir's storage as the corrections see it: the storage column
// they are tied to, the storage it is measured from, the slope of the
// level, and the sign and factor of the tie.
struct StorageTerm {
  int reservoir;
  int storage_column;
  double reference;
  double slope;
  double scale;  // -f above the plant, +f below, -1 for a junction's reservoirs
};

// A free correction column tied to the storage: column + scale c storage =
// scale c reference; it enters the busbar balance with `share`.
void tie_correction(LpBuilder& lp, int column, int row, const StorageTerm& term, double c, int busbar_row,
                    double share) {
  lp.set_column(column, 0.0, kLpInfinity, -kLpInfinity);
  lp.set_sense(row, 'E');
  lp.add_element(row, column, 1.0);
  lp.add_element(row, term.storage_column, term.scale * c);
  lp.set_rhs(row, term.scale * c * term.reference);
  if (busbar_row >= 0) lp.add_element(busbar_row, column, share);
}

struct TermOptions {
  bool efficiency;        // the efficiency term E x P x S joins the generators' coefficient
  double generator_share;  // in the busbar balance
};

// Per generator, and per reservoir term in order, its correction.
void generator_corrections(LpBuilder& lp, const ObjectRecord* record, int t, int s,
                           std::span<const StorageTerm> terms, const TermOptions& options) {
  tarq_plant& plant = plant_of(record);
  const double g = TARQ_get_gravity();
  const double head = get_series_value_raw(plant.gross_head.get(), t, s);
  for (std::size_t j = 0; j < plant.generators.size(); ++j) {
    const tarq_generator& generator = *plant.generators[j];
    const double q = result_at(generator.discharge, t, s);
    const double e = options.efficiency ? efficiency_per_metre(generator, head, q) : 0.0;
    const int unit = static_cast<int>(j);
    const int busbar = lp.find(lp_row::kBusbarPowerBalance, t, s, generator_busbar(plant, generator, unit, t, s));
    for (const StorageTerm& term : terms) {
      const double c = kPowerPerFlowHead * g * q * term.slope + e * result_at(generator.production, t, s) * term.slope;
      const int column = lp.add(lp_col::kHeadOptimizationGenProd, t, s, record->index, unit, term.reservoir);
      const int row = lp.add(lp_row::kHeadOptimizationGenProdLimit, t, s, record->index, unit, term.reservoir);
      tie_correction(lp, column, row, term, c, busbar, options.generator_share);
    }
  }
}

void pump_corrections(LpBuilder& lp, const ObjectRecord* record, int t, int s, std::span<const StorageTerm> terms) {
  if (lp.system().settings->pump_head_optimization == 0) return;
  tarq_plant& plant = plant_of(record);
  const double g = TARQ_get_gravity();
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    const tarq_pump& pump = *plant.pumps[k];
    const double u = result_at(pump.upflow, t, s);
    const int unit = static_cast<int>(k);
    const int busbar = lp.find(lp_row::kBusbarPowerBalance, t, s, pump_busbar(plant, pump, t, s));
    for (const StorageTerm& term : terms) {
      const int column = lp.add(lp_col::kHeadOptimizationPumpCons, t, s, record->index, unit, term.reservoir);
      const int row = lp.add(lp_row::kHeadOptimizationPumpConsLimit, t, s, record->index, term.reservoir, unit);
      tie_correction(lp, column, row, term, kPowerPerFlowHead * g * u * term.slope, busbar, kPumpShare);
    }
  }
}

// The terms of a reservoir beside the plant at step t > 0, on the storage at
// the end of step t - 1 around the storage result at t.
void neighbour_reservoir(tarq_sys* system, const ObjectRecord* record, const ObjectRecord* reservoir_record, int t,
                         int s, double share, double scale, bool below) {
  LpBuilder lp(*system);
  const int r = TARQ_reservoir_index(reservoir_record);
  const int storage = lp.find(lp_col::kReservoirStorage, t - 1, s, r);
  if (storage < 0 || lp.find(lp_row::kReservoirStorage, t, s, r) < 0) return;
  const tarq_reservoir& reservoir = reservoir_of(reservoir_record);
  const double v0 = result_at(reservoir.storage, t, s);
  if (below && plant_of(record).outlet_line > reservoir_level_from_volume(reservoir, v0)) return;
  const StorageTerm term{r, storage, v0, storage_slope(reservoir, v0, share), scale};
  LentNeedleCombs needles;  // Pelton generators run in the needle combination of their result
  needles.lend_by_results(plant_of(record), t, s);
  generator_corrections(lp, record, t, s, {&term, 1}, {true, kGeneratorShare});
  pump_corrections(lp, record, t, s, {&term, 1});
}

const ObjectRecord* first_input(const ObjectRecord* record) { return record->n_inputs > 0 ? record->inputs[0] : nullptr; }
const ObjectRecord* first_output(const ObjectRecord* record) {
  return record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

// The head change of the plant per gate configuration of its network that
// is allowed at (t, s), against the configuration in use.
struct StateHeadChange {
  int state;
  double head_change;
};

std::vector<StateHeadChange> allowed_head_changes(tarq_sys& system, TunnelNetwork& network, const tarq_plant& plant,
                                                  int t, int s) {
  std::vector<StateHeadChange> changes;
  for (int k = 0; k < network.state_count; ++k) {
    if (!tunnel_network_state_allowed(system, t, s, network, k)) continue;
    changes.push_back({k, plant_pressure_per_state(system, network, plant, k)});
  }
  return changes;
}

// The "Generator sum discharge" columns of the generator's LP units (its
// own, or one per needle combination) that exist at (t, s).
std::vector<int> sum_discharge_columns(const LpBuilder& lp, const tarq_generator& generator, int p, int g, int t,
                                       int s) {
  std::vector<int> units(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
  units.resize(static_cast<std::size_t>(TARQ_generator_unit_indexes(&lp.system(), p, generator, g, units.data())));
  std::vector<int> columns;
  for (const int unit : units) {
    const int column = lp.find(lp_col::kGeneratorSumDischarge, t, s, p, unit);
    if (column >= 0) columns.push_back(column);
  }
  return columns;
}

// One generator's state correction: a column bounded by the head changes of
// the allowed states at the generator's largest discharge, and per allowed
// state two rows that pin it to that state's head change times the
// generator's discharge while the state is on, and leave it free within M
// while it is off.
void generator_state_terms(LpBuilder& lp, const ObjectRecord* record, const TunnelNetwork& network, int j,
                           std::span<const StateHeadChange> changes, int t, int s) {
  tarq_plant& plant = plant_of(record);
  tarq_generator& generator = *plant.generators[static_cast<std::size_t>(j)];
  const auto [lowest, highest] = std::minmax_element(
      changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.head_change < b.head_change; });
  const double per_head = kStateHeadShare * kPowerPerFlowHead * TARQ_get_gravity();
  const double q_max = TARQ_generator_max_turbine_discharge(generator);
  const double big_m = q_max * (per_head * highest->head_change - per_head * lowest->head_change);
  const int p = record->index;
  const int column = lp.add(lp_col::kHeadOptimizationState, t, s, p, j, network.number);
  lp.set_column(column, 0.0, per_head * highest->head_change * q_max, per_head * lowest->head_change * q_max);
  const std::vector<int> sums = sum_discharge_columns(lp, generator, p, j, t, s);
  // A generator without discharge columns cannot be tied to a state; its
  // rows keep the correction column alone. A Pelton generator is always tied.
  const bool tied = generator.type == kPeltonGeneratorType || !sums.empty();
  for (const StateHeadChange& change : changes) {
    const int on_off = lp.find(lp_col::kNetworkStateOnOff, t, s, network.number, change.state);
    for (const int side : {kUpperSide, kLowerSide}) {
      const double m = side == kUpperSide ? big_m : -big_m;
      const int row = lp.add(lp_row::kHeadOptimizationStateChange, t, s, p, j, network.number, change.state, side);
      lp.set_sense(row, side == kUpperSide ? 'L' : 'G');
      lp.add_element(row, column, 1.0);
      for (const int sum : sums) lp.add_element(row, sum, -per_head * change.head_change);
      if (!tied) continue;
      if (on_off >= 0) lp.add_element(row, on_off, m);
      lp.set_rhs(row, m);
    }
  }
  const int busbar = lp.find(lp_row::kBusbarPowerBalance, t, s, generator_busbar(plant, generator, j, t, s));
  if (busbar >= 0) lp.add_element(busbar, column, kGeneratorShare);
}

void plant_terms(tarq_sys* system, const ObjectRecord* record, int t, int s) {
  const tarq_global_settings& settings = *system->settings;
  tarq_plant& plant = plant_of(record);
  if (result_at(plant.discharge, t, s) < 0.0 && settings.pump_head_optimization == 0) return;
  const ObjectRecord* above = first_input(record);
  const double factor = plant.power_head_optimization_factor;
  const bool after_first = system->current_iteration >= 2 || settings.plant_code > 1;
  // The network's terms follow its own state in every iteration; the
  // reservoir terms wait until the heads of a solution are known.
  if (is_kind(above, HKW_TUNNEL)) {
    tunnel_network_of(*static_cast<const tarq_tunnel*>(above->object));  // refuses a tunnel outside every network
    TARQ_head_opt_tunnel_reservoirs(system, record, t, s, factor);
    TARQ_head_opt_tunnel_states(system, record, t, s);
  } else if (after_first && is_kind(above, HKW_RESERVOIR) && t != 0) {
    TARQ_head_opt_upstream_reservoir(system, record, t, s, kHeadSlopeShare, factor);
  } else if (after_first && is_kind(above, HKW_JUNCTION)) {
    TARQ_head_opt_junction(system, record, t, s, kHeadSlopeShare);
  }
  if (after_first && is_kind(first_output(record), HKW_RESERVOIR) && t != 0) {
    TARQ_head_opt_downstream_reservoir(system, record, t, s, kHeadSlopeShare, factor);
  }
}

}  // namespace

bool TARQ_head_optimization_built(const tarq_sys* system) { return system->settings->power_head_optimization == 1; }

void TARQ_head_optimization_terms(tarq_sys* system, int t, int s) {
  for (const ObjectRecord* record : plant_records(system)) plant_terms(system, record, t, s);
}

void TARQ_head_opt_upstream_reservoir(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share,
                                      double factor) {
  const ObjectRecord* above = first_input(plant);
  if (!is_kind(above, HKW_RESERVOIR) || t < 1) return;
  neighbour_reservoir(system, plant, above, t, s, share, -factor, false);
}

void TARQ_head_opt_downstream_reservoir(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share,
                                        double factor) {
  const ObjectRecord* below = first_output(plant);
  if (!is_kind(below, HKW_RESERVOIR) || t < 1) return;
  neighbour_reservoir(system, plant, below, t, s, share, factor, true);
}

void TARQ_head_opt_junction(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share) {
  const ObjectRecord* junction = first_input(plant);
  if (!is_kind(junction, HKW_JUNCTION) || junction->n_inputs != 2) return;
  const ObjectRecord* feeds[2] = {junction->inputs[0], junction->inputs[1]};
  if (!is_kind(feeds[0], HKW_RESERVOIR) || !is_kind(feeds[1], HKW_RESERVOIR)) return;
  LpBuilder lp(*system);
  std::vector<StorageTerm> terms;
  for (const ObjectRecord* feed : feeds) {
    const int r = TARQ_reservoir_index(feed);
    const int storage = lp.find(lp_col::kReservoirStorage, t, s, r);
    if (storage < 0 || lp.find(lp_row::kReservoirStorage, t, s, r) < 0) return;
    const tarq_reservoir& reservoir = reservoir_of(feed);
    const double slope = storage_slope(reservoir, result_at(reservoir.storage, t, s), share);
    terms.push_back({r, storage, result_at(reservoir.storage, t + 1, s), slope, -1.0});
  }
  LentNeedleCombs needles;  // Pelton generators run in the needle combination of their result
  needles.lend_by_results(plant_of(plant), t, s);
  generator_corrections(lp, plant, t, s, terms, {false, kJunctionShare});
  pump_corrections(lp, plant, t, s, terms);
}

void TARQ_head_opt_tunnel_reservoirs(tarq_sys* system, const ObjectRecord* plant, int t, int s, double factor) {
  tarq_plant& object = plant_of(plant);
  TunnelNetwork* network = object.inlet_network.network;
  if (network == nullptr || object.generators.empty()) return;
  LpBuilder lp(*system);
  std::vector<StorageTerm> terms;
  for (const tarq_reservoir* reservoir : network->reservoirs) {
    const int r = TARQ_reservoir_index(reservoir->record);
    const int storage = lp.find(lp_col::kReservoirStorage, t, s, r);
    if (storage < 0 || lp.find(lp_row::kReservoirStorage, t, s, r) < 0) continue;
    const double slope = plant_pressure_per_reservoir_volume(*system, object, *reservoir);
    if (slope == 0.0) continue;
    terms.push_back({r, storage, result_at(reservoir->storage, t + 1, s), slope, -factor});
  }
  generator_corrections(lp, plant, t, s, terms, {false, kGeneratorShare});
}

void TARQ_head_opt_tunnel_states(tarq_sys* system, const ObjectRecord* plant, int t, int s) {
  if (system->settings->plant_code > 1) return;
  tarq_plant& object = plant_of(plant);
  TunnelNetwork* network = object.inlet_network.network;
  if (network == nullptr) return;
  const std::vector<StateHeadChange> changes = allowed_head_changes(*system, *network, object, t, s);
  // Without an allowed state there is nothing to choose between, and the
  // bounds of the correction would cross.
  if (changes.empty()) return;
  LpBuilder lp(*system);
  for (std::size_t j = 0; j < object.generators.size(); ++j) {
    generator_state_terms(lp, plant, *network, static_cast<int>(j), changes, t, s);
  }
}
