/*
 * Derives a plant's costs, efficiency and reserves from series already written to the plant and
 * its generators, such as production, discharge and effective head. Those have to be filled first,
 * since a missing series reads as 0. The marginal cost compares two operating points of the
 * running units, or takes the best single unit's point when the plant stands still. The efficiency
 * and the spinning reserves set the written production against what the water or the units could
 * give. The water cost follows the connections upstream until it meets reservoirs and prices the
 * flow taken from them.
 */
#include "results/production/plant_quantities.h"

#include <cmath>
#include <cstddef>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "objects/commitment/combination_operating_point.h"
#include "objects/commitment/plant_available_units.h"
#include "objects/commitment/plant_best_single_unit.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_production.h"
#include "objects/plant/plant_water_values.h"
#include "objects/pump/pump_limits.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"

namespace {

constexpr double kNoMarginalCost = 1e20;
constexpr double kLowestEfficiency = 0.001;
// 1 m3/s over one hour is 3600 m3, or 0.0036 Mm3.
constexpr double kMm3PerM3sHour = 0.0036;

double value_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

// The generators that may run at (t, s) and head h, with the schedule and
// state of each (indexed by generator number - 1).
struct AvailableUnits {
  UnitCombination units;
  std::vector<int> kinds;
  std::vector<double> schedules;
  std::vector<int> states;
};

AvailableUnits available_units(tarq_sys* system, tarq_plant& plant, int t, int s, double head) {
  // At least one element, so that data() points at something for a plant without generators too.
  const std::size_t n = std::max<std::size_t>(plant.generators.size(), 1);
  AvailableUnits available{UnitCombination{}, std::vector<int>(n), std::vector<double>(n), std::vector<int>(n)};
  TARQ_plant_available_units(system, plant, t, s, &available.units, available.kinds, head, available.schedules,
                             available.states);
  return available;
}

std::unique_ptr<UnitCombinationTable> operating_point(tarq_sys* system, tarq_plant& plant, int t, int s,
                                                      const AvailableUnits& available,
                                                      const UnitCombination& combination, double discharge,
                                                      double head) {
  if (combination.unit_count == 0) return nullptr;
  // A discharge of practically 0 gives no point to solve for, so the best-efficiency point is
  // asked for instead.
  const int kind = std::fabs(discharge) < 1e-4 ? kPointBestEfficiency : kPointGiven;
  return TARQ_unit_combination_operating_point(system, plant, t, s, combination, available.states.data(), discharge,
                                               head, available.schedules.data(), kind);
}

double running_marginal_cost(tarq_sys* system, tarq_plant& plant, int t, int s, double head) {
  const AvailableUnits available = available_units(system, plant, t, s, head);
  UnitCombination running;
  for (int k = 0; k < available.units.unit_count; ++k) {
    const int number = available.units.units[k];
    tarq_generator& generator = *plant.generators[static_cast<std::size_t>(number - 1)];
    if (value_at(generator.production, t, s) > TARQ_generator_turn_off_limit(system, generator, t, s, true, head)) {
      // The needle index goes in first, since the next line moves unit_count on.
      running.needle_indexes[running.unit_count] = available.units.needle_indexes[k];
      running.units[running.unit_count++] = number;
    }
  }
  const double q = value_at(plant.discharge, t, s);
  const auto first = operating_point(system, plant, t, s, available, running, q, head);
  // No point comes back when no generator runs, for instance while only the pumps do.
  if (!first) return kNoMarginalCost;
  const auto second = operating_point(system, plant, t, s, available, running, 1.005 * q, head);
  if (first->efficiency[0] <= kLowestEfficiency) return kNoMarginalCost;
  // The second point was asked for at 0.5 percent more discharge; if it does not get past q, the
  // units have no more to give.
  if (!second || q >= second->discharge[0]) return system->settings->load_penalty_cost;
  const double w = TARQ_plant_water_value_difference(system, plant.record, t, s);
  // Value of the extra water over the extra energy. 3.6 / 1000 turns m3/s into Mm3 per hour: 0.5
  // m3/s more at w 10000 for 0.4 MW more gives 18000 / 400.001, about 45. The 0.001 keeps the
  // divisor from 0 when both productions are equal.
  return (second->discharge[0] - first->discharge[0]) * w * 3.6 /
         ((second->production[0] - first->production[0]) * 1000.0 + 0.001);
}

}  // namespace

double TARQ_plant_marginal_cost(tarq_sys* system, tarq_plant& plant, int t, int s, int& status, double head) {
  status = 0;
  // Pumping counts as running too, although only generators enter the cost that follows.
  const bool running =
      value_at(plant.production, t, s) > TARQ_plant_turn_off_limit(system, plant.record, t, s, true, head) ||
      value_at(plant.consumption, t, s) > TARQ_plant_pump_turn_off_limit(system, plant, t, s, true, head);
  if (running) return running_marginal_cost(system, plant, t, s, head);
  double q = 0.0;
  double p = 0.0;
  if (TARQ_plant_best_unit_point(system, plant, t, s, q, p, head) <= kLowestEfficiency) return kNoMarginalCost;
  const double w = TARQ_plant_water_value_difference(system, plant.record, t, s);
  // The unit's whole water over its whole production: w 10000, 50 m3/s and 40 MW give 1800000 /
  // 40000.001, about 45.
  return w * 3.6 * q / (1000.0 * p + 0.001);
}

double TARQ_plant_best_unit_point(tarq_sys* system, tarq_plant& plant, int t, int s, double& discharge,
                                  double& production, double head) {
  double best = 0.0;
  discharge = 0.0;
  production = 0.0;
  for (tarq_generator* generator : plant.generators) {
    const double q = TARQ_generator_best_efficiency_discharge(generator, system, t, s, true, head);
    if (q <= 0.0) continue;  // no turbine curves: no point
    const double p = TARQ_generator_production_from_discharge(generator, system, head, q);
    const double e = TARQ_generator_total_efficiency(generator, system, head, q);
    if (e > best) {
      best = e;
      discharge = q;
      production = p;
    }
  }
  return best;
}

double TARQ_plant_efficiency(tarq_sys* system, tarq_plant& plant, int t, int s, double& best_efficiency,
                             double& best_production, double head) {
  double q = 0.0;
  double p = 0.0;
  double point_head = 0.0;
  const double d = TARQ_plant_best_single_unit(system, plant.record, &q, &p, &point_head, head);
  // A fraction of 0.9 at a point head of 100 m becomes 75 percent at head 120. A value of 0 or
  // less is passed on unscaled, without the division.
  best_efficiency = d > 0.0 ? d * 100.0 * point_head / head : d;
  best_production = 0.0;
  const AvailableUnits available = available_units(system, plant, t, s, head);
  if (available.units.unit_count == 0) return best_efficiency;
  const auto point = TARQ_unit_combination_operating_point(system, plant, t, s, available.units,
                                                           available.states.data(), 0.0, head,
                                                           available.schedules.data(), kPointBestEfficiency);
  if (!point) return best_efficiency;
  // Set before the test below, so a plant that stands still gets it as well.
  best_production = point->production[0];
  const double production = value_at(plant.production, t, s);
  const double discharge = value_at(plant.discharge, t, s);
  if (discharge <= 0.0 || head <= 0.0) return 0.0;
  // Gravity / 1000 x discharge x head is the water's power in MW, and the further 100 makes
  // percent: with 9.81, 100 m3/s and 100 m the divisor is 0.981, so 88.29 MW gives 90.
  return production / (TARQ_get_gravity() / 100000.0 * discharge * head);
}

void TARQ_plant_spinning_reserves(tarq_sys* system, tarq_plant& plant, int t, int s, double& up, double& down,
                                  double& total) {
  const double head = value_at(plant.eff_head, t, s);
  for (tarq_generator* generator : plant.generators) {
    if (generator->maintenance_flag && t < generator->maintenance_flag->point_count() &&
        generator->maintenance_flag->get_value(t, s) != 0.0) {
      continue;  // NaN counts as in maintenance too
    }
    const double low = TARQ_generator_min_production_at_head(generator, system, t, s, false, head);
    const double high = TARQ_generator_max_production_at_head(generator, system, t, s, false, head);
    const double p = value_at(generator->production, t, s);
    // With limits 20 and 60, a generator running at 40 adds 20 to each of the three sums, while
    // one standing at 0 adds 60 to the total alone. Production beyond a limit adds nothing to the
    // reserve on that side.
    if (p > TARQ_generator_turn_off_limit(system, *generator, t, s, true, head)) {
      if (p <= high) up += high - p;
      if (p >= low) down += p - low;
    }
    total += high - p;
  }
}

namespace {

// The rate of one object, `steps_left` more objects upstream at most: a
// loop of connections ends there instead of recursing without end.
double water_cost_rate(const tarq_sys* system, const ObjectRecord* object, const std::vector<double>& differences,
                       int t, int s, int steps_left) {
  if (object == nullptr || steps_left < 0) return 0.0;
  auto difference_of = [&](const ObjectRecord* reservoir) {
    // A reservoir without an entry in `differences` counts as worth 0.
    const int r = TARQ_reservoir_index(reservoir);
    return r >= 0 && static_cast<std::size_t>(r) < differences.size() ? differences[static_cast<std::size_t>(r)] : 0.0;
  };
  switch (object->kind) {
    case HKW_PLANT: {
      // Only the first input is followed. Below a reservoir the plant's own discharge is priced;
      // otherwise the object above answers with its own flows, and the plant's discharge plays no
      // part.
      const ObjectRecord* above = object->n_inputs > 0 ? object->inputs[0] : nullptr;
      if (above == nullptr) return 0.0;
      if (above->kind == HKW_RESERVOIR) {
        const auto& plant = *static_cast<const tarq_plant*>(object->object);
        return value_at(plant.discharge, t, s) * kMm3PerM3sHour * difference_of(above);
      }
      return water_cost_rate(system, above, differences, t, s, steps_left - 1);
    }
    case HKW_JUNCTION:
    case HKW_JUNCTION_GATE: {
      double rate = 0.0;
      // Counts reservoir inputs only, and the flow lists are read by it: with a junction and then
      // two reservoirs as inputs, the first reservoir reads entry 0 and the second entry 1.
      int k = 0;
      for (int i = 0; i < object->n_inputs; ++i) {
        const ObjectRecord* input = object->inputs[i];
        if (input == nullptr) continue;
        if (input->kind != HKW_RESERVOIR) {
          rate += water_cost_rate(system, input, differences, t, s, steps_left - 1);
          continue;
        }
        const TimeSeries* flow = nullptr;
        if (object->kind == HKW_JUNCTION) {
          const auto& junction = *static_cast<const tarq_junction*>(object->object);
          if (static_cast<std::size_t>(k) < junction.input_flows.size()) flow = junction.input_flows[k].get();
        } else {
          const auto& gate = *static_cast<const tarq_junction_gate*>(object->object);
          if (static_cast<std::size_t>(k) < gate.branch_flows.size()) flow = gate.branch_flows[k].get();
        }
        ++k;
        const double q = flow != nullptr && t < flow->point_count() ? flow->get_value(t, s) : 0.0;
        // 100 m3/s at a difference of 5000 adds 100 x 0.0036 x 5000 = 1800 per hour.
        rate += q * kMm3PerM3sHour * difference_of(input);
      }
      return rate;
    }
    default:
      return 0.0;
  }
}

}  // namespace

double TARQ_plant_water_cost_rate(const tarq_sys* system, const ObjectRecord* object,
                                  const std::vector<double>& differences, int t, int s) {
  const ObjectTables& tables = system->object_tables;
  // A path without a loop passes each of these objects once at most, so this many steps cannot cut
  // it short.
  const int objects = tables.plants.count + tables.junctions.count + tables.junction_gates.count;
  return water_cost_rate(system, object, differences, t, s, objects);
}
