// Costs the accounting reads from the units' and plants' results rather than
// from LP columns: start and stop costs, the production cost of Pelton
// generators, and the feeding and discharge fees.
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_lp_rows.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "results/accounting/objective_categories.h"

namespace {

constexpr double kRunningFlow = 0.001;  // m3/s a unit passes while it runs
constexpr double kSmallestCost = 1e-6;
constexpr double kSmallestProduction = 1e-6;

int step_count(const tarq_sys* system) {
  return system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
}

double length_of(const tarq_sys* system, int t) {
  return system->time_resolution->step_lengths[static_cast<std::size_t>(t)];
}

template <typename Visit>
void for_each_plant(const tarq_sys* system, Visit visit) {
  for (const tarq_plant& plant : plants_of(system)) visit(plant);
}

// A start or a stop of a unit and the cost of one.
struct UnitEvent {
  const TimeSeries* series;
  double constant;
};

// The events of one unit whose flow result tells when it runs: a start at
// step t when it runs at t and did not at t - 1, a stop when it does not
// run at t and did at t - 1; step 0 is compared with the state before the
// horizon by the rule the program's first-step rows follow (a state not
// known pays neither).
double unit_event_costs(const tarq_sys* system, const tarq_plant& plant, const TimeSeries* flow, UnitStateBefore before,
                        UnitEvent start, UnitEvent stop, int s) {
  const tarq_global_settings& settings = *system->settings;
  const bool by_mip_flag = settings.print_optimized_startup_costs == 1 && settings.universal_mip == -1;
  const auto runs = [&](int t) { return std::fabs(lp_value_or(flow, t, s, 0.0)) >= kRunningFlow; };
  const auto cost_of = [&](const UnitEvent& event, int t) -> std::optional<double> {
    if (event.series == nullptr && event.constant <= kSmallestCost) return std::nullopt;
    const double cost = event.series != nullptr ? lp_value_or(event.series, t, s, 0.0) : event.constant;
    return by_mip_flag ? cost * lp_value_or(plant.mip_flag.get(), t, s, 0.0) : cost;
  };
  double sum = 0.0;
  for (int t = 0; t < step_count(system); ++t) {
    const bool running = runs(t);
    const bool started = running && (t == 0 ? before == UnitStateBefore::kOff : !runs(t - 1));
    const bool stopped = !running && (t == 0 ? before == UnitStateBefore::kRunning : runs(t - 1));
    if (started) sum += cost_of(start, t).value_or(0.0);
    if (stopped) sum += cost_of(stop, t).value_or(0.0);
  }
  return sum;
}

// The discharge fee of one plant or gate: its discharged volume at the
// steps its fee flag allows, times the fee.
double discharge_fee(const tarq_sys* system, const TimeSeries* fee, const TimeSeries* flags,
                     const TimeSeries* discharge, int s) {
  if (fee == nullptr) return 0.0;
  double sum = 0.0;
  const int unit = system->time_resolution->time_unit;
  for (int t = 0; t < step_count(system); ++t) {
    const std::optional<double> value = lp_given_value(fee, t, s, flags);
    if (!value) continue;
    sum += flow_to_volume(unit, length_of(system, t), lp_value_or(discharge, t, s, 0.0)) * *value;
  }
  return sum;
}

}  // namespace

double TARQ_objective_startup_costs(const tarq_sys* system, int s) {
  const tarq_global_settings& settings = *system->settings;
  if (settings.print_optimized_startup_costs == 1 && settings.universal_mip == 0) return 0.0;
  double sum = 0.0;
  for_each_plant(system, [&](const tarq_plant& plant) {
    for (const tarq_generator* generator : plant.generators) {
      sum += unit_event_costs(system, plant, generator->discharge.get(),
                              generator_state_before(*generator),
                              {generator->startcost.get(), generator->startcost_const},
                              {generator->stopcost.get(), generator->stopcost_const}, s);
    }
    for (const tarq_pump* pump : plant.pumps) {
      sum += unit_event_costs(system, plant, pump->upflow.get(),
                              pump_state_before(*pump),
                              {pump->startcost.get(), pump->startcost_const},
                              {pump->stopcost.get(), pump->stopcost_const}, s);
    }
  });
  return sum;
}

double TARQ_objective_production_cost(const tarq_sys* system, int s) {
  double sum = 0.0;
  for_each_plant(system, [&](const tarq_plant& plant) {
    for (const tarq_generator* generator : plant.generators) {
      if (generator->type != kPeltonGeneratorType) continue;
      for (int t = 0; t < step_count(system); ++t) {
        const double production = lp_value_or(generator->production.get(), t, s, 0.0);
        if (production < kSmallestProduction) continue;
        const double committed = lp_value_or(generator->committed_out.get(), t, s, 0.0);
        const auto position = static_cast<std::ptrdiff_t>(committed) - 1;
        if (position < 0 || position >= static_cast<std::ptrdiff_t>(generator->needle_combs.size())) continue;
        const XY* curve = generator->needle_combs[static_cast<std::size_t>(position)]->production_cost.get();
        if (curve != nullptr && !curve->y().empty()) sum += production * curve->y().front();
      }
    }
  });
  return sum;
}

// The fee counts the step's hours in every time unit: the plant builders
// charge the fee per hour of every step, so the accounting must too.
double TARQ_objective_feeding_fee(const tarq_sys* system, int s) {
  double sum = 0.0;
  const int unit = system->time_resolution != nullptr ? system->time_resolution->time_unit : 0;
  for_each_plant(system, [&](const tarq_plant& plant) {
    if (plant.feeding_fee == nullptr) return;
    for (int t = 0; t < step_count(system); ++t) {
      const double hours = step_hours(unit, length_of(system, t));
      const double production = lp_value_or(plant.production.get(), t, s, 0.0);
      const double consumption = lp_value_or(plant.consumption.get(), t, s, 0.0);
      const std::optional<double> fee = lp_given_value(plant.feeding_fee.get(), t, s, plant.feeding_fee_flag.get());
      if (fee) {
        sum += *fee * (production - consumption) * hours;
        continue;
      }
      const std::optional<double> production_fee =
          lp_given_value(plant.production_fee.get(), t, s, plant.production_fee_flag.get());
      const std::optional<double> consumption_fee =
          lp_given_value(plant.consumption_fee.get(), t, s, plant.consumption_fee_flag.get());
      if (production_fee) sum += production * *production_fee * hours;
      if (consumption_fee) sum += consumption * *consumption_fee * hours;
    }
  });
  return sum;
}

double TARQ_objective_discharge_fee(const tarq_sys* system, int s) {
  if (step_count(system) == 0) return 0.0;
  double sum = 0.0;
  for_each_plant(system, [&](const tarq_plant& plant) {
    sum += discharge_fee(system, plant.discharge_fee.get(), plant.discharge_fee_flag.get(), plant.discharge.get(), s);
  });
  for (const tarq_gate& gate : gates_of(system)) {
    sum += discharge_fee(system, gate.discharge_fee.get(), gate.discharge_fee_flag.get(), gate.discharge.get(), s);
  }
  return sum;
}
