/*
 * Turns the record of one plant and step into curves on the model. Missing series and curve lists
 * are created first, then the combination objects are found or made, and finally the points are
 * written as curves over plant production on the combinations, the plant and its generators. The
 * curve lists are addressed by step alone, so a run for another scenario replaces the curves of
 * the same step, whereas the reference production is kept per scenario.
 */
#include "bidding/best_profit/bp_curve_storing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "records/commitment/unit_combination.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// Productions above this count as not given.
constexpr double kNotGivenAbove = 1e10;

// Without a time axis the count is 0, and curve lists created then have room for no steps.
int step_count(const tarq_sys* system) { return system->time_resolution ? system->time_resolution->step_count : 0; }

// An existing series is kept, so values of other steps and scenarios survive repeated calls. The
// time axis is needed only to create one, and a scenario count below 1 still gives a series for
// one scenario.
void ensure_ref_prod(tarq_sys* system, tarq_plant& plant) {
  if (plant.ref_prod) return;
  if (!system->time_resolution) {
    throw TarqCoreException("Best-profit curves of plant {:s} need a time axis", plant.name);
  }
  const TimeResolution& axis = *system->time_resolution;
  plant.ref_prod = std::make_unique<TimeSeries>(std::max(system->n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                                axis.time_unit, 0, kInterpolateHoldPrevious, unit::MW, 0, true);
  plant.ref_prod->zero_on_time_grid(system);
}

void ensure_curves(tarq_sys* system, std::unique_ptr<XYT>& slot) {
  if (!slot) slot = std::make_unique<XYT>(step_count(system));
}

// A curve over the points with x the plant production and y taken from each.
template <typename Y>
std::unique_ptr<XY> curve_of(const std::vector<BpPoint>& points, int y_unit, Y y_of) {
  // Points keep the order of the list, without sorting or merging, so index i means the same point
  // in every curve built from that list. An empty list gives a curve without points.
  auto curve = std::make_unique<XY>(static_cast<int>(points.size()), unit::MW, y_unit);
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const BpPoint& point = points[static_cast<std::size_t>(i)];
    curve->set_point(i, point.production, y_of(point));
  }
  return curve;
}

// The plant's and its generators' curve lists, each created empty with room
// for every step when missing; existing ones keep the curves of other steps.
void ensure_plant_curves(tarq_sys* system, tarq_plant& plant) {
  for (auto* slot : {&plant.best_profit_q, &plant.best_profit_mc, &plant.best_profit_ac,
                     &plant.best_profit_commitment_cost}) {
    ensure_curves(system, *slot);
  }
  for (tarq_generator* generator : plant.generators) {
    for (auto* slot : {&generator->best_profit_q, &generator->best_profit_p, &generator->best_profit_q_p,
                       &generator->best_profit_needle_comb}) {
      ensure_curves(system, *slot);
    }
  }
}

// Creates the list when it is missing, which is how the combination objects get theirs:
// ensure_plant_curves covers only the plant and its generators. The new curve is handed over to
// the list.
template <typename Y>
void store(tarq_sys* system, std::unique_ptr<XYT>& slot, int t, const std::vector<BpPoint>& points, int y_unit,
           Y y_of) {
  ensure_curves(system, slot);
  slot->add_at_step(system, curve_of(points, y_unit, y_of), t);
}

// A point whose list is shorter than the plant's generator list yields 0 for the generators beyond
// it, instead of reading past the end.
double entry(const std::vector<double>& values, std::size_t g) { return g < values.size() ? values[g] : 0.0; }

// A combination object of the plant that the step did not produce (another
// scenario's, or one holding a unit now in maintenance) loses its curves of
// the step: they were computed at another head or another plan, and would
// be written as this step's.
void clear_combinations_not_produced(tarq_plant& plant, const std::vector<std::string>& produced, int t) {
  // If the plant holds A, B and C and the step produced A and C, only B loses its three curves at
  // t. Its curves at other steps stay, and so does the object itself. A step without combinations
  // clears all of them at t.
  for (BP::TARQ_UNIT_COMBINATION* object : plant.unit_combinations) {
    if (std::find(produced.begin(), produced.end(), object->name) != produced.end()) continue;
    for (std::unique_ptr<XYT>* curves : {&object->discharge, &object->marginal_cost, &object->average_cost}) {
      if (*curves != nullptr) (*curves)->remove_at_step(t);
    }
  }
}

void store_combination_curves(tarq_sys* system, const ObjectRecord* record, tarq_plant& plant,
                              const BpPlantStep& step, int t) {
  // The names are built once, in the order of the combinations, because they serve both the
  // clearing and the lookup below; produced[c] must stay the name of combinations[c].
  std::vector<std::string> produced;
  for (const BpCombination& combination : step.combinations) {
    produced.push_back(bp_unit_combination_name(record, combination));
  }
  clear_combinations_not_produced(plant, produced, t);
  for (std::size_t c = 0; c < step.combinations.size(); ++c) {
    const BpCombination& combination = step.combinations[c];
    const std::string& name = produced[c];
    // The match is by name, since the plant's objects are sorted and also include combinations of
    // other steps, so their positions say nothing about c. A combination without an object is
    // passed over.
    auto found = std::find_if(plant.unit_combinations.begin(), plant.unit_combinations.end(),
                              [&](const BP::TARQ_UNIT_COMBINATION* object) { return object->name == name; });
    if (found == plant.unit_combinations.end()) continue;
    BP::TARQ_UNIT_COMBINATION& object = **found;
    const std::vector<BpPoint>& points = combination.all_points;
    store(system, object.discharge, t, points, unit::M3S, [](const BpPoint& p) { return p.discharge; });
    store(system, object.marginal_cost, t, points, unit::NOK_MW, [](const BpPoint& p) { return p.marginal_cost; });
    store(system, object.average_cost, t, points, unit::NOK_MW, [](const BpPoint& p) { return p.average_cost; });
  }
}

void store_plant_curves(tarq_sys* system, tarq_plant& plant, const BpPlantStep& step, int t) {
  const std::vector<BpPoint>& points = step.plant_points;
  store(system, plant.best_profit_q, t, points, unit::M3S, [](const BpPoint& p) { return p.discharge; });
  store(system, plant.best_profit_mc, t, points, unit::NOK_MW, [](const BpPoint& p) { return p.marginal_cost; });
  store(system, plant.best_profit_ac, t, points, unit::NOK_MW, [](const BpPoint& p) { return p.average_cost; });
  store(system, plant.best_profit_commitment_cost, t, points, unit::NOK,
        [](const BpPoint& p) { return p.commitment_cost; });
  // The x axis of the generator curves is the production of the plant, not of the generator. A
  // point at 120 MW with generator productions 70 and 50 becomes (120, 70) for the first generator
  // and (120, 50) for the second. The position g in the plant's generator list must be the
  // position used in the point's lists.
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    tarq_generator& generator = *plant.generators[g];
    store(system, generator.best_profit_p, t, points, unit::MW,
          [g](const BpPoint& p) { return entry(p.generator_productions, g); });
    store(system, generator.best_profit_q, t, points, unit::M3S,
          [g](const BpPoint& p) { return entry(p.generator_discharges, g); });
    store(system, generator.best_profit_q_p, t, points, unit::M3S,
          [g](const BpPoint& p) { return entry(p.generator_dqdp, g); });
    // The needle combination is a whole number stored as a double, with 0 where the point has no
    // entry for the generator.
    store(system, generator.best_profit_needle_comb, t, points, unit::NONE, [g](const BpPoint& p) {
      return g < p.needle_combinations.size() ? static_cast<double>(p.needle_combinations[g]) : 0.0;
    });
  }
}

}  // namespace

double bp_running_production(const tarq_generator& generator, int t, int s) {
  // The schedule counts only when it exists and its flag is on at this step and scenario.
  const bool scheduled = generator.production_schedule != nullptr &&
                         series_flag_on(nullptr, generator.production_schedule_flag.get(), t, s);
  double production = get_series_value(scheduled ? generator.production_schedule : generator.production, t, s);
  // The test applies to whichever source was chosen. A flagged schedule of 1e40 with a reference
  // of 35 gives 35, and the optimised production is not tried in between.
  if (production > kNotGivenAbove) production = get_series_value(generator.ref_production, t, s);
  return production;
}

void bp_store_reference_production(tarq_sys* system, ObjectRecord* plant_record, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  ensure_ref_prod(system, plant);
  double total = 0.0;
  // All generators of the plant count, whatever combinations the step holds: 70, 50 and 0 give
  // 120.
  for (const tarq_generator* generator : plant.generators) total += bp_running_production(*generator, t, s);
  plant.ref_prod->set_value(t, s, total);
}

void bp_build_unit_combinations(tarq_sys* system, ObjectRecord* plant_record, const BpPlantStep& step, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  // Comes first because it throws when the series is missing and there is no time axis, before any
  // curve list or combination object is created.
  ensure_ref_prod(system, plant);
  ensure_plant_curves(system, plant);
  // Objects must exist before the curves are stored, because storing only looks them up and skips
  // names it cannot find. Sorting waits until all are in place and is left out when the step added
  // none.
  for (const BpCombination& combination : step.combinations) {
    bp_find_or_create_unit_combination(system, plant_record, combination);
  }
  if (!step.combinations.empty()) bp_sort_unit_combinations(plant);
  store_combination_curves(system, plant_record, plant, step, t);
  store_plant_curves(system, plant, step, t);
  bp_store_reference_production(system, plant_record, t, s);
}
