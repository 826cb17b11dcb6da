// The PLANT, GENERATOR and PUMP result sections: the plants' own result
// series, the quantities derived from them per step (net and gross
// production and discharge, marginal cost, efficiency, operation cost), and
// every unit's production or consumption, flow and reserve results. Stored
// results are never changed: point times and ownership scaling are applied
// to copies.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/time/time_units.h"
#include "core/values/time_series.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"
#include "results/production/plant_quantities.h"
#include "reports/result_sections.h"
#include "reports/result_series_file.h"
#include "reports/water_value_differences.h"

namespace {

constexpr double kNoMarginalCost = 1e20;

double value_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

// The optimised series, or the simulated one in the simulation files.
const std::unique_ptr<TimeSeries>& chosen(const SectionOutput& out, const std::unique_ptr<TimeSeries>& optimised,
                                          const std::unique_ptr<TimeSeries>& simulated) {
  return out.simulated ? simulated : optimised;
}

// The working series of the derived plant quantities, one point per step of
// the range.
enum WorkSeries : std::size_t {
  kGrossHead,
  kMarginalCost,
  kEfficiency,
  kDeviation,
  kOperationCost,
  kBestEfficiency,
  kBestProduction,
  kNetProduction,
  kNetDischarge,
  kGrossProduction,
  kGrossDischarge,
  kWorkSeriesCount
};

struct WorkSeriesUnit {
  int y_unit;
  bool result_step_time;  // takes the simulator's output time unit when simulated results are present
};

// clang-format off
constexpr std::array<WorkSeriesUnit, kWorkSeriesCount> kWorkSeriesUnits{{
    {102, true},   // gross head, METER
    {128, true},   // marginal cost, NOK/MWH
    {103, true},   // efficiency, %
    {103, true},   // deviation from best efficiency, %
    {126, true},   // operation cost, NOK
    {103, true},   // best-point efficiency, %
    {104, true},   // best-point production, MW
    {104, false},  // net production, MW
    {108, false},  // net discharge, M3/S
    {104, false},  // gross production, MW
    {108, false},  // gross discharge, M3/S
}};
// clang-format on

using WorkSet = std::array<std::unique_ptr<TimeSeries>, kWorkSeriesCount>;

WorkSet make_work_series(const tarq_sys* system, int points) {
  WorkSet work;
  // The result-step series gives its step in its y unit; one that is no
  // time unit leaves the model's.
  const int result_unit = TARQ_sim_result_times(system) ? system->sim_output_time_resolution->y_unit : 0;
  const bool result_step_unit = is_fixed_time_unit(result_unit);
  for (std::size_t i = 0; i < kWorkSeriesCount; ++i) {
    work[i] = TARQ_result_work_series(system, points, kWorkSeriesUnits[i].y_unit, false);
    if (result_step_unit && kWorkSeriesUnits[i].result_step_time) work[i]->time_unit = result_unit;
  }
  return work;
}

// A copy of a stored series for writing: the points of the range on the
// result times when simulated results are present (simulated series keep
// their own).
std::unique_ptr<TimeSeries> retimed_copy(const SectionOutput& out, const TimeSeries* series) {
  if (series == nullptr) return nullptr;
  auto copy = std::make_unique<TimeSeries>(*series);
  if (!out.simulated && TARQ_sim_result_times(out.system)) {
    for (int t = out.from; t < out.to && t < copy->point_count(); ++t) {
      copy->set_offset(t, TARQ_result_point_offset(out.system, out.from, t));
    }
  }
  return copy;
}

// Every value of every row times the factor.
void scale_rows(TimeSeries& series, double factor) {
  for (int r = 0; r < series.scenario_count(); ++r) {
    for (double& value : series.scenario_values(r)) value *= factor;
  }
}

// The factor that shows the whole plant's production of a partly owned
// plant; 1 without ownership scaling or with an ownership of 0, which
// has no whole.
double ownership_factor(const tarq_sys* system, const tarq_plant& plant) {
  if (system->settings->ownership_scaling != 1 || plant.ownership == 0.0) return 1.0;
  return 100.0 / plant.ownership;
}

// A working series, which holds the range already: written whole, its
// repeated points dropped when compressing.
int write_work_section(const SectionOutput& out, const TimeSeries& series, const char* name, const char* label) {
  if (!out.compress) return TARQ_write_result_section(out, series, "PLANT", name, kNoSectionIndex, label);
  TimeSeries merged(series);
  merged.merge_equal_steps();
  return TARQ_write_result_section(out, merged, "PLANT", name, kNoSectionIndex, label);
}

int write_own_section(const SectionOutput& out, const TimeSeries* series, const char* name, const char* label) {
  const std::unique_ptr<TimeSeries> copy = retimed_copy(out, series);
  return TARQ_write_series_section(out, copy.get(), "PLANT", name, kNoSectionIndex, label);
}

// A series the simulator also computes: the simulated one in the
// simulation files.
int write_own_or_sim_section(const SectionOutput& out, const TimeSeries* optimised, const TimeSeries* simulated,
                             const char* name, const char* label) {
  const std::unique_ptr<TimeSeries> copy = retimed_copy(out, optimised);
  return TARQ_write_result_or_sim_section(out, copy.get(), simulated, "PLANT", name, kNoSectionIndex, label);
}

// Fills the working series of one plant; returns the worst marginal-cost
// status.
int compute_plant_quantities(const SectionOutput& out, tarq_plant& plant, const std::vector<double>& differences,
                             WorkSet& work, TimeSeries& total_p, TimeSeries& total_c) {
  tarq_sys* system = out.system;
  const int s = out.scenario;
  int status = 0;
  for (std::size_t i : {kGrossHead, kMarginalCost, kEfficiency, kDeviation, kOperationCost}) work[i]->id = plant.id;
  for (int t = out.from; t < out.to; ++t) {
    const int i = t - out.from;
    const int time = TARQ_result_point_offset(system, out.from, t);
    const double production = value_at(chosen(out, plant.production, plant.sim_production), t, s);
    const double consumption = value_at(chosen(out, plant.consumption, plant.sim_consumption), t, s);
    const double discharge = value_at(chosen(out, plant.discharge, plant.sim_discharge), t, s);
    const double upflow = value_at(chosen(out, plant.upflow, plant.sim_upflow), t, s);
    total_p.set_offset(i, time);
    total_c.set_offset(i, time);
    total_p.add_to_value(i, s, production);
    total_c.add_to_value(i, s, consumption);
    const double g = value_at(plant.gross_head, t, s);
    double marginal_cost = kNoMarginalCost;
    double efficiency = 0.0;
    double best_efficiency = 0.0;
    double best_production = 0.0;
    if (g > 0.0) {
      LentNeedleCombs needles;
      needles.lend_by_results(plant, t, s);
      int cost_status = 0;
      marginal_cost = TARQ_plant_marginal_cost(system, plant, t, s, cost_status, g);
      status = TARQ_worst_status(status, cost_status);
      efficiency = TARQ_plant_efficiency(system, plant, t, s, best_efficiency, best_production, g);
    }
    const double deviation = best_efficiency > 0.0 ? (best_efficiency - efficiency) * 100.0 / best_efficiency : 0.0;
    const double step_hours = TARQ_time_units_to_hours(system->time_resolution->step_lengths[static_cast<std::size_t>(t)],
                                                       system->time_resolution->time_unit);
    const double values[kWorkSeriesCount] = {
        g,
        marginal_cost,
        efficiency,
        deviation,
        TARQ_plant_water_cost_rate(system, plant.record, differences, t, s) * step_hours,
        best_efficiency,
        best_production,
        production - consumption,
        discharge - upflow,
        production,
        discharge,
    };
    for (std::size_t k = 0; k < kWorkSeriesCount; ++k) work[k]->set_point(i, 0, time, values[k]);
  }
  return status;
}

// A penalty section is written when its constraint is given and its penalty
// is switched on, by the plant's own flag or by the global one.
struct PenaltyRow {
  const char* label;
  std::unique_ptr<TimeSeries> tarq_plant::*penalty;
  std::unique_ptr<TimeSeries> tarq_plant::*constraint;
  std::unique_ptr<TimeSeries> tarq_plant::*flag;
  int tarq_global_settings::*global_flag;
};

// clang-format off
const PenaltyRow kPenaltyRows[] = {
    {"min_p_penalty", &tarq_plant::min_p_penalty, &tarq_plant::min_p_constr, &tarq_plant::min_p_penalty_flag, &tarq_global_settings::plant_min_p_penalty_flag},
    {"max_p_penalty", &tarq_plant::max_p_penalty, &tarq_plant::max_p_constr, &tarq_plant::max_p_penalty_flag, &tarq_global_settings::plant_max_p_penalty_flag},
    {"min_q_penalty", &tarq_plant::min_q_penalty, &tarq_plant::min_q_constr, &tarq_plant::min_q_penalty_flag, &tarq_global_settings::plant_min_q_penalty_flag},
    {"max_q_penalty", &tarq_plant::max_q_penalty, &tarq_plant::max_q_constr, &tarq_plant::max_q_penalty_flag, &tarq_global_settings::plant_max_q_penalty_flag},
};
// clang-format on

void write_penalty_sections(const SectionOutput& out, const tarq_plant& plant) {
  for (const PenaltyRow& row : kPenaltyRows) {
    if (!(plant.*row.constraint)) continue;
    if (!(plant.*row.flag) && out.system->settings.get()->*row.global_flag != 1) continue;
    write_own_section(out, (plant.*row.penalty).get(), plant.name.c_str(), row.label);
  }
}

void write_plant_sections(const SectionOutput& out, const tarq_plant& plant, WorkSet& work) {
  const char* name = plant.name.c_str();
  const double factor = ownership_factor(out.system, plant);
  write_own_section(out, plant.prod_unbalance.get(), name, "prod_unbalance");
  write_own_section(out, plant.cons_unbalance.get(), name, "cons_unbalance");
  TimeSeries net_production(*work[kNetProduction]);
  scale_rows(net_production, factor);
  write_work_section(out, net_production, name, "production");
  write_work_section(out, *work[kNetDischarge], name, "discharge");
  TimeSeries gross_production(*work[kGrossProduction]);
  scale_rows(gross_production, factor);
  write_work_section(out, gross_production, name, "gross_production");
  write_work_section(out, *work[kGrossDischarge], name, "gross_discharge");
  write_own_or_sim_section(out, plant.consumption.get(), plant.sim_consumption.get(), name, "consumption");
  write_own_or_sim_section(out, plant.upflow.get(), plant.sim_upflow.get(), name, "upflow");
  write_own_section(out, plant.eff_head.get(), name, "eff_head");
  if (out.xml) write_work_section(out, *work[kGrossHead], name, "gross_head");
  write_own_section(out, plant.max_prod_all.get(), name, "max_prod");
  write_work_section(out, *work[kMarginalCost], name, "marg_cost");
  if (out.xml) {
    write_own_section(out, plant.head_loss.get(), name, "head_loss");
    write_work_section(out, *work[kEfficiency], name, "efficiency");
    write_work_section(out, *work[kDeviation], name, "eff_from_best");
    write_work_section(out, *work[kOperationCost], name, "operation_cost");
    write_work_section(out, *work[kBestEfficiency], name, "bestpoint efficiency");
    write_work_section(out, *work[kBestProduction], name, "bestpoint_prod");
    write_penalty_sections(out, plant);
  } else {
    write_penalty_sections(out, plant);
    write_work_section(out, *work[kOperationCost], name, "operation_cost");
  }
}

// The reserve result series of a generator or a pump, per reserve type in
// the order of the types.
using UnitSeries = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;
struct DeliveryRow {
  const char* label;
  UnitSeries series;
};
// clang-format off
const DeliveryRow kDeliveries[] = {
    {"fcr_n_up_delivery",   &tarq_reserve_unit::fcr_n_up_delivery},
    {"fcr_n_down_delivery", &tarq_reserve_unit::fcr_n_down_delivery},
    {"fcr_d_up_delivery",   &tarq_reserve_unit::fcr_d_up_delivery},
    {"fcr_d_down_delivery", &tarq_reserve_unit::fcr_d_down_delivery},
    {"frr_up_delivery",     &tarq_reserve_unit::frr_up_delivery},
    {"frr_down_delivery",   &tarq_reserve_unit::frr_down_delivery},
    {"rr_up_delivery",      &tarq_reserve_unit::rr_up_delivery},
    {"rr_down_delivery",    &tarq_reserve_unit::rr_down_delivery},
};
const DeliveryRow kPhysicalDeliveries[] = {
    {"fcr_n_up_delivery_physical",   &tarq_reserve_unit::fcr_n_up_delivery_physical},
    {"fcr_n_down_delivery_physical", &tarq_reserve_unit::fcr_n_down_delivery_physical},
    {"fcr_d_up_delivery_physical",   &tarq_reserve_unit::fcr_d_up_delivery_physical},
    {"fcr_d_down_delivery_physical", &tarq_reserve_unit::fcr_d_down_delivery_physical},
};
// clang-format on

bool serves_type(const tarq_reserve_unit& unit, int type) {
  const auto found = unit.reserve_groups.find(type);
  return found != unit.reserve_groups.end() && !found->second.empty();
}

// The reserve sections shared by generators and pumps; Unit is the unit's
// own class, which holds its droop results.
template <typename Unit>
void write_reserve_sections(const SectionOutput& out, const Unit& unit, const char* section, const char* name,
                            int k) {
  bool fcr = false;
  for (int type = 0; type < static_cast<int>(std::size(kDeliveries)); ++type) {
    if (!serves_type(unit, type)) continue;
    fcr = fcr || std::ranges::find(kFcrReserveTypes, type) != kFcrReserveTypes.end();
    TARQ_write_series_section(out, (unit.*kDeliveries[type].series).get(), section, name, k, kDeliveries[type].label);
  }
  if (!fcr) return;
  TARQ_write_series_section(out, unit.droop_result.get(), section, name, k, "unit_droop_result");
  if (unit.separate_droop != 0) {
    TARQ_write_series_section(out, unit.fcr_n_droop_result.get(), section, name, k, "fcr_n_droop_result");
    TARQ_write_series_section(out, unit.fcr_d_up_droop_result.get(), section, name, k, "fcr_d_up_droop_result");
    TARQ_write_series_section(out, unit.fcr_d_down_droop_result.get(), section, name, k, "fcr_d_down_droop_result");
  }
  for (const DeliveryRow& row : kPhysicalDeliveries) {
    TARQ_write_series_section(out, (unit.*row.series).get(), section, name, k, row.label);
  }
}

void write_generator_sections(const SectionOutput& out, const tarq_plant& plant) {
  const char* name = plant.name.c_str();
  const double factor = ownership_factor(out.system, plant);
  int k = 0;
  for (const tarq_generator* generator : plant.generators) {
    ++k;
    std::unique_ptr<TimeSeries> production =
        retimed_copy(out, chosen(out, generator->production, generator->sim_production).get());
    if (production) scale_rows(*production, factor);
    TARQ_write_result_or_sim_section(out, production.get(), production.get(), "GENERATOR", name, k, "production");
    const std::unique_ptr<TimeSeries> discharge =
        retimed_copy(out, chosen(out, generator->discharge, generator->sim_discharge).get());
    TARQ_write_result_or_sim_section(out, discharge.get(), discharge.get(), "GENERATOR", name, k, "discharge");
    write_reserve_sections(out, *generator, "GENERATOR", name, k);
    if (generator->type == kPeltonGeneratorType) {
      TARQ_write_series_section(out, generator->committed_out.get(), "GENERATOR", name, k, "committed_no_result");
    }
  }
}

void write_pump_sections(const SectionOutput& out, const tarq_plant& plant) {
  const char* name = plant.name.c_str();
  int k = 0;
  for (const tarq_pump* pump : plant.pumps) {
    ++k;
    TARQ_write_result_or_sim_section(out, pump->consumption.get(), pump->sim_consumption.get(), "PUMP", name, k,
                                     "consumption");
    TARQ_write_result_or_sim_section(out, pump->upflow.get(), pump->sim_upflow.get(), "PUMP", name, k, "upflow");
    write_reserve_sections(out, *pump, "PUMP", name, k);
  }
}

}  // namespace

int TARQ_write_plant_result_sections(const SectionOutput& out, TimeSeries& total_production,
                                     TimeSeries& total_consumption) {
  const ObjectRecordTable& plants = out.system->object_tables.plants;
  if (plants.count < 1) return 0;
  const std::vector<double> differences = TARQ_reservoir_water_value_differences(out.system, out.scenario);
  WorkSet work = make_work_series(out.system, out.to - out.from);
  int status = 0;
  for (tarq_plant& plant : plants_of(out.system)) {
    status = TARQ_worst_status(
        status, compute_plant_quantities(out, plant, differences, work, total_production, total_consumption));
    write_plant_sections(out, plant, work);
    write_generator_sections(out, plant);
    write_pump_sections(out, plant);
  }
  return status;
}
