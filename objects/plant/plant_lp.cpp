#include "objects/plant/plant_lp.h"

#include <algorithm>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_delay.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "objects/commitment/efficiency_order.h"
#include "objects/commitment/plant_start_perturbation_rows.h"
#include "objects/commitment/units_together.h"
#include "objects/generator/generator_lp.h"
#include "objects/generator/generator_lp_incremental.h"
#include "objects/head/plant_level_limit_rows.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/needle/needle_generator_lp.h"
#include "objects/plant/plant_block_rows.h"
#include "objects/plant/plant_discharge_cost_rows.h"
#include "objects/plant/plant_limit_rows.h"
#include "objects/plant/plant_merge_row.h"
#include "objects/plant/plant_power_loss_rows.h"
#include "objects/plant/plant_priority_rows.h"
#include "objects/plant/plant_ramping_rows.h"
#include "objects/plant/plant_ramping_steps.h"
#include "objects/plant/plant_schedule_rows.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "objects/plant/plant_window_ramping.h"
#include "objects/pump/pump_build_lp.h"
#include "objects/pump/pump_priority_order.h"
#include "objects/pump/pump_state.h"
#include "objects/reserve/plant_reserve_limit_rows.h"
#include "objects/reserve/plant_reserve_rows.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr int kEfficiencyOrder = 1;
constexpr int kPowerLossRows = 0;

bool flagged_on(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flag, int t, int s) {
  return series != nullptr && series_flag_on(nullptr, flag.get(), t, s);
}

// Where the water released at the step goes, for the unit builders.
struct PlantOutflow {
  const ObjectRecord* outlet = nullptr;
  std::vector<double> weights;
  std::vector<int> balance_rows;
};

const ObjectRecord* outlet_of(const ObjectRecord& record) {
  const ObjectRecord* below = record.n_outputs > 0 ? record.outputs[0] : nullptr;
  if (below == nullptr) return nullptr;
  const bool has_balance = below->kind == HKW_RESERVOIR || below->kind == HKW_JUNCTION || below->kind == HKW_TUNNEL;
  return has_balance ? below : nullptr;
}

// The delay of the discharge to the outlet and, for an outlet reservoir, its
// balance rows of the arrival steps. Water arriving past the horizon goes to
// the reservoir's time-delay row unless a flagged discharge fee takes the
// value of delayed water away.
PlantOutflow plant_outflow(tarq_sys& system, const ObjectRecord& record, const tarq_plant& plant, int t, int s) {
  PlantOutflow flow;
  const int delay = TARQ_time_delay_distribution(&system, t, plant.time_delay, plant.shape_discharge.get(), flow.weights);
  const int n = static_cast<int>(flow.weights.size());
  flow.outlet = outlet_of(record);
  const bool valued = !flagged_on(plant.discharge_fee, plant.discharge_fee_flag, t, s);
  const int r = TARQ_reservoir_index(flow.outlet);
  if (r < 0) return flow;
  const int steps = system.time_resolution->step_count;
  if (valued && t + delay + n > steps) {
    // The end valuation prices what this row collects.
    LpBuilder lp(system);
    lp.set_sense(lp.find_or_add(lp_row::kReservoirTimeDelay, steps, s, r), 'E');
  }
  flow.balance_rows = lp_reservoir_balance_rows(&system, r, t + delay, s, n, valued ? 1 : 0);
  return flow;
}

// The units ranked by efficiency at the step's head.
void efficiency_order(tarq_sys& system, const ObjectRecord& record, const tarq_plant& plant, int t, int s,
                      double head) {
  TARQ_plant_efficiency_order(&system, &record, t, s, head);
  if (TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) return;
  plant_pump_priority_order(system, const_cast<tarq_plant&>(plant), t, s, head);
}

// Each LP unit's adjust rows, which take off the production it loses to the
// units placed behind it in the efficiency order.
void adjust_rows(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s, double head,
                 const std::vector<double>& unit_work) {
  const int p = record.index;
  const int units = TARQ_plant_lp_unit_count(&system, plant, p);
  for (int u = 0; u < units; ++u) {
    int needle = 0;
    const int g = TARQ_plant_unit_generator(&system, p, u, &needle);
    if (g < 0 || static_cast<std::size_t>(g) >= plant.generators.size()) continue;
    pq_adjust_rows(system, &record, *plant.generators[static_cast<std::size_t>(g)], t, s, p, head, u, needle,
                   std::vector<double>(unit_work));
  }
}

// Power-loss rows of the penstocks and of the main tunnel that units share,
// then the plant's power-loss column and its term in the busbar balance. A
// penstock is described when its first generator finds undecided units on
// it; the main tunnel also when the plant has losses outside it.
void power_loss_rows(tarq_sys& system, const ObjectRecord& record, const tarq_plant& plant, int t, int s) {
  if (plant.generators.empty() || !plant.pumps.empty() || TARQ_plant_state(plant, t, s, false) == kPlantUnavailable) {
    return;
  }
  const int p = record.index;
  const int penstocks = static_cast<int>(plant.penstock_loss.size());
  for (int k = 0; k < penstocks; ++k) {
    const auto first = std::find_if(plant.generators.begin(), plant.generators.end(),
                                    [k](const tarq_generator* generator) { return generator->penstock == k + 1; });
    if (first != plant.generators.end() && TARQ_conduit_has_free_units(**first, &system, k, t, s)) {
      plant_penstock_loss_rows(system, plant, t, s, p, k);
    }
  }
  const bool main_shared = TARQ_conduit_has_free_units(*plant.generators.front(), &system, penstocks, t, s);
  if (main_shared || plant.intake_loss != nullptr || plant.tailrace_loss != nullptr || plant.shared_outlet != nullptr) {
    plant_penstock_loss_rows(system, plant, t, s, p, penstocks);
  }
  plant_power_loss_column(system, t, s, p);
  plant_power_loss_to_busbar(system, t, s, p, TARQ_plant_production_area(plant, t, s) - 1);
}

int build_generators(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s,
                     std::FILE* pq_file, const PlantWaterLinks& links, std::vector<double>& unit_work) {
  int built = 0;
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    const int i = static_cast<int>(g);
    built += plant.generators[g]->type == kPeltonGeneratorType
                 ? pq_build_needle_generator(system, &record, i, t, s, pq_file, links, unit_work)
                 : pq_build_generator(system, &record, i, t, s, pq_file, links, unit_work);
  }
  return built;
}

// The incremental description of the generators.
int build_generators_incremental(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s,
                                 std::FILE* pq_file, const PlantWaterLinks& links) {
  int built = 0;
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    const int i = static_cast<int>(g);
    built += plant.generators[g]->type == kPeltonGeneratorType
                 ? pq_build_needle_generator_incremental(system, &record, i, t, s, pq_file, links)
                 : pq_build_generator_incremental(system, &record, i, t, s, pq_file, links);
  }
  return built;
}

// The LP unit numbers of needle combinations: the iteration makes them for
// the plant table; a build without an iteration (or a plant table grown
// since) makes them here.
void require_unit_numbers(tarq_sys& system, const ObjectRecord& record, const tarq_plant& plant) {
  if (TARQ_plant_unit_count(&system, record.index) < static_cast<int>(plant.generators.size())) {
    TARQ_build_needle_comb_unit_table(&system);
  }
}

// The pumps of the plant, full description; the arrays receive each built
// pump's largest consumption and upflow.
int build_pumps(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s, std::FILE* pq_file,
                const PlantWaterLinks& links) {
  std::vector<double> max_consumption(plant.pumps.size(), 0.0);
  std::vector<double> max_upflow(plant.pumps.size(), 0.0);
  int built = 0;
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    built += pq_build_pump(system, &record, static_cast<int>(k), t, s, pq_file, links, max_consumption, max_upflow);
  }
  return built;
}

int build_pumps_incremental(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s,
                            std::FILE* pq_file, const PlantWaterLinks& links) {
  int built = 0;
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    built += pq_build_pump_incremental(system, &record, static_cast<int>(k), t, s, pq_file, links);
  }
  return built;
}

// The plant rows over its pumps: schedules, then the limits in the order
// of the description; the maximum consumption row whenever the plant has
// pumps (it may count reserves of pumps that are off).
void pump_plant_rows(tarq_sys& system, const ObjectRecord& record, const tarq_plant& plant, int t, int s,
                     int built_pumps, bool full) {
  if (built_pumps > 0) {
    if (!full || !TARQ_plant_pumps_fixed(&record, t, s)) TARQ_plant_pump_schedule_rows(system, &record, t, s, record.index);
    if (full) plant_min_consumption_row(system, &record, t, s);
    plant_min_upflow_row(system, &record, t, s);
    plant_max_upflow_row(system, &record, t, s);
    if (!full) plant_min_consumption_row(system, &record, t, s);
  }
  if (!plant.pumps.empty()) plant_max_consumption_row(system, &record, t, s);
}

// The plant rows that couple built generators: schedules or limits, the
// efficiency order's adjust rows and the generator priority (full
// description only), block merging and block generation.
void generator_plant_rows(tarq_sys& system, ObjectRecord& record, tarq_plant& plant, int t, int s, int built,
                          double head, const std::vector<double>& unit_work) {
  const bool full = TARQ_is_full_mode(&system);
  if (TARQ_plant_generators_scheduled(&system, &record, t, s) == 0) {
    if (flagged_on(plant.production_schedule, plant.production_schedule_flag, t, s) ||
        flagged_on(plant.discharge_schedule, plant.discharge_schedule_flag, t, s)) {
      plant_schedule_rows(system, &record, t, s);
    } else {
      plant_min_discharge_row(system, &record, t, s);
      plant_max_discharge_row(system, &record, t, s);
      plant_min_production_row(system, &record, t, s);
      plant_max_production_row(system, &record, t, s);
      plant_rsv_up_discharge_limit_row(system, &record, t, s, record.index);
      plant_rsv_down_discharge_limit_row(system, &record, t, s, record.index);
    }
    if (full && built != 1 && system.settings->build_pq_curve_eff_order == kEfficiencyOrder) {
      adjust_rows(system, record, plant, t, s, head, unit_work);
    }
    plant_generator_priority_rows(system, plant, t, s, record.index);
    if (t > 0) plant_merge_row(system, &record, t, s, record.index);
  }
  plant_block_terms(system, &record, t, s, record.index);
}

void ramping_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p) {
  if (plant.discharge_ramping_up != nullptr || plant.discharge_ramping_down != nullptr) {
    TARQ_plant_discharge_ramping_rows(&system, &plant, t, s, p);
  }
  if (plant.power_ramping_up != nullptr || plant.power_ramping_down != nullptr) {
    TARQ_plant_power_ramping_rows(&system, &plant, t, s, p);
  }
  if (plant.ramping_steps != nullptr) TARQ_plant_ramping_steps_rows(&system, &plant, t, s);
}

// The discharge rows over rolling windows at every step and over periods
// at the last: each pair of inputs switches on one driver.
using PlantCurves = std::unique_ptr<XYT> tarq_plant::*;
struct WindowRows {
  PlantCurves up;
  PlantCurves down;
  void (*rolling)(tarq_sys*, const tarq_plant*, int, int);
  void (*period)(tarq_sys*, const tarq_plant*, int);
};
constexpr WindowRows kWindowRows[] = {
    {&tarq_plant::average_discharge_rolling_ramping_up, &tarq_plant::average_discharge_rolling_ramping_down,
     TARQ_plant_average_rolling_discharge_rows, nullptr},
    {&tarq_plant::limit_discharge_rolling_ramping_up, &tarq_plant::limit_discharge_rolling_ramping_down,
     TARQ_plant_limit_rolling_discharge_rows, nullptr},
    {&tarq_plant::average_discharge_period_ramping_up, &tarq_plant::average_discharge_period_ramping_down, nullptr,
     TARQ_plant_average_period_discharge_rows},
    {&tarq_plant::limit_discharge_period_ramping_up, &tarq_plant::limit_discharge_period_ramping_down, nullptr,
     TARQ_plant_limit_period_discharge_rows},
};

void window_rows(tarq_sys& system, const tarq_plant& plant, int t, int s) {
  const bool last = t == system.time_resolution->step_count - 1;
  for (const WindowRows& rows : kWindowRows) {
    if (plant.*rows.up == nullptr && plant.*rows.down == nullptr) continue;
    if (rows.rolling != nullptr) rows.rolling(&system, &plant, t, s);
    if (rows.period != nullptr && last) rows.period(&system, &plant, s);
  }
}

void reserve_limit_rows(tarq_sys& system, const ObjectRecord& record, int t, int s) {
  plant_max_reserve_limit_row(system, &record, t, s);
  plant_min_reserve_limit_row(system, &record, t, s);
}

// The rows after the units: costs, reserves, rolling and period discharge.
void closing_rows(tarq_sys& system, const ObjectRecord& record, tarq_plant& plant, int t, int s,
                  int built_units) {
  const bool full = TARQ_is_full_mode(&system);
  if (built_units > 0) plant_discharge_cost_rows(system, &record, t, s, record.index);
  if (full && system.settings->fractional_start_perturbation != 0) {
    plant_start_perturbation_rows(system, plant, t, s, record.index);
  }
  // The full description limits production with reserves before the
  // plant's reserve rows, the incremental one after them.
  if (full) reserve_limit_rows(system, record, t, s);
  TARQ_plant_reserve_rows(system, plant, t, s, record.index, get_series_value_raw(plant.gross_head.get(), t, s));
  if (!full) reserve_limit_rows(system, record, t, s);
  window_rows(system, plant, t, s);
}

}  // namespace

void TARQ_plant_build_lp(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t,
                         int s, std::FILE* pq_file) {
  if (TARQ_is_full_mode(&system)) {
    plant_lp_full(system, upstream, plant_record, t, s, pq_file);
  } else {
    plant_lp_incremental(system, upstream, plant_record, t, s, pq_file);
  }
}

int plant_lp_full(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t, int s,
                  std::FILE* pq_file) {
  ObjectRecord& record = const_cast<ObjectRecord&>(*plant_record);
  tarq_plant& plant = *static_cast<tarq_plant*>(record.object);
  const PlantOutflow outflow = plant_outflow(system, record, plant, t, s);
  require_unit_numbers(system, record, plant);
  const double head = get_series_value_raw(plant.gross_head.get(), t, s);
  const int order = system.settings->build_pq_curve_eff_order;
  if (order == kEfficiencyOrder) efficiency_order(system, record, plant, t, s, head);
  if (order == kPowerLossRows) power_loss_rows(system, record, plant, t, s);
  std::vector<double> unit_work(static_cast<std::size_t>(TARQ_plant_lp_unit_count(&system, plant, record.index)), 0.0);
  const PlantWaterLinks links{upstream, outflow.outlet, outflow.weights, outflow.balance_rows};
  const int generators = build_generators(system, record, plant, t, s, pq_file, links, unit_work);
  const int pumps = build_pumps(system, record, plant, t, s, pq_file, links);
  if (generators > 0) generator_plant_rows(system, record, plant, t, s, generators, head, unit_work);
  ramping_rows(system, plant, t, s, record.index);
  pump_plant_rows(system, record, plant, t, s, pumps, true);
  closing_rows(system, record, plant, t, s, generators + pumps);
  return 0;
}

int plant_lp_incremental(tarq_sys& system, const ObjectRecord* upstream, const ObjectRecord* plant_record, int t,
                         int s, std::FILE* pq_file) {
  ObjectRecord& record = const_cast<ObjectRecord&>(*plant_record);
  tarq_plant& plant = *static_cast<tarq_plant*>(record.object);
  const PlantOutflow outflow = plant_outflow(system, record, plant, t, s);
  require_unit_numbers(system, record, plant);
  const PlantWaterLinks links{upstream, outflow.outlet, outflow.weights, outflow.balance_rows};
  const int generators = build_generators_incremental(system, record, plant, t, s, pq_file, links);
  const int pumps = build_pumps_incremental(system, record, plant, t, s, pq_file, links);
  if (generators > 0) generator_plant_rows(system, record, plant, t, s, generators, 0.0, {});
  ramping_rows(system, plant, t, s, record.index);
  pump_plant_rows(system, record, plant, t, s, pumps, false);
  if (generators == 0 && pumps == 0 && !plant.generators.empty()) {
    TARQ_reserve_unit_term(system, plant, t, s, record.index, 6, plant.rr_up_min.get(),
                           get_series_value_raw(plant.gross_head.get(), t, s));
  }
  closing_rows(system, record, plant, t, s, generators + pumps);
  return 0;
}
