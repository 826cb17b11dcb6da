// Questions about the units of a plant taken together.
#include "objects/plant/plant_units.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Start value of the search for the lowest head, so a plant without usable curves gives 10000 and
// curves above that do not raise the result.
constexpr double kHighestCurveHead = 10000.0;
constexpr int kDefaultArea = 1;

// The test is called with generators and pumps alike, so it may only use members that both record
// types have.
template <typename Test>
bool any_unit(const tarq_plant& plant, Test test) {
  return std::any_of(plant.generators.begin(), plant.generators.end(), [&](const auto* g) { return test(*g); }) ||
         std::any_of(plant.pumps.begin(), plant.pumps.end(), [&](const auto* p) { return test(*p); });
}

double lowest_reference(const XYN* curves, double lowest) {
  return curves == nullptr || curves->empty() ? lowest : std::min(lowest, curves->min_ref_value());
}

// Returns the running maximum unchanged if there are no curves; empty curves are skipped, as they
// have no largest x.
double largest_x(const XYN* curves, double largest) {
  if (curves == nullptr) return largest;
  for (int i = 0; i < curves->size(); ++i) {
    if (!curves->curve(i).empty()) largest = std::max(largest, curves->curve(i).xmax());
  }
  return largest;
}

// The integer part of a flagged area series at (t, s), or none (0).
int area_of(const TimeSeries* series, const TimeSeries* flag, int t, int s) {
  if (!TARQ_series_given_and_flag_on(series, flag, t, s)) return 0;
  // A flagged series without a whole value at the step counts as area 0, not as the default area.
  return TARQ_series_whole_value(series, t, s).value_or(0);
}

bool priority_given(const tarq_generator& generator, int t, int s) {
  return TARQ_series_given_and_flag_on(generator.priority.get(), generator.priority_flag.get(), t, s);
}

}  // namespace

int TARQ_plant_has_head_limits(const tarq_plant& plant) {
  return any_unit(plant, [](const auto& u) { return u.gross_head_min != nullptr || u.gross_head_max != nullptr; }) ? 1 : 0;
}

int TARQ_plant_has_startup_head_limit(const tarq_plant& plant) {
  return any_unit(plant, [](const auto& u) { return u.startup_gross_head_min != nullptr; }) ? 1 : 0;
}

int TARQ_plant_has_needle_generators(const tarq_plant& plant) {
  return std::any_of(plant.generators.begin(), plant.generators.end(),
                     [](const tarq_generator* g) { return g->type == kPeltonGeneratorType; })
             ? 1
             : 0;
}

int TARQ_plant_is_pump_only(const tarq_plant& plant) {
  return !plant.pumps.empty() && plant.generators.empty() ? 1 : 0;
}

double TARQ_plant_min_curve_head(const tarq_plant& plant) {
  double lowest = kHighestCurveHead;
  for (const tarq_generator* generator : plant.generators) {
    // A Pelton generator's own turbine curves are not consulted here; the curves of its needle
    // combinations stand in for them.
    if (generator->type == kPeltonGeneratorType) {
      for (const tarq_needle_comb* needle_comb : generator->needle_combs) {
        lowest = lowest_reference(needle_comb->turb_eff_curves.get(), lowest);
      }
    } else {
      lowest = lowest_reference(generator->turb_eff_curves.get(), lowest);
    }
  }
  for (const tarq_pump* pump : plant.pumps) lowest = lowest_reference(pump->turb_eff_curves.get(), lowest);
  return lowest;
}

double TARQ_generator_max_turbine_discharge(tarq_generator& generator) {
  int count = 1;
  // Without needle combinations to go through, the generator's own curves give the answer.
  if (!TARQ_generator_needle_comb_count(generator, &count)) return largest_x(generator.turb_eff_curves.get(), 0.0);
  double largest = 0.0;
  for (int i = 0; i < count; ++i) {
    // Each combination is lent to the generator in turn and its curves are then read through the
    // generator's own turb_eff_curves, which is why the generator is not const. Every pass makes a
    // new loan object.
    LentNeedleCombs lent;
    lent.lend(generator, i);
    largest = largest_x(generator.turb_eff_curves.get(), largest);
  }
  return largest;
}

int TARQ_plant_production_area(const tarq_plant& plant, int t, int s) {
  if (!TARQ_series_given_and_flag_on(plant.prod_area.get(), plant.prod_area_flag.get(), t, s)) return kDefaultArea;
  return area_of(plant.prod_area.get(), plant.prod_area_flag.get(), t, s);
}

int TARQ_generator_production_area(const tarq_plant& plant, int i, int t, int s) {
  // An index outside the generator list is no error: it gets the plant's area.
  if (i >= 0 && static_cast<size_t>(i) < plant.generators.size()) {
    const tarq_generator& generator = *plant.generators[static_cast<size_t>(i)];
    if (TARQ_series_given_and_flag_on(generator.prod_area.get(), generator.prod_area_flag.get(), t, s)) {
      return area_of(generator.prod_area.get(), generator.prod_area_flag.get(), t, s);
    }
  }
  return TARQ_plant_production_area(plant, t, s);
}

int TARQ_max_production_area(const tarq_sys* sys, int s) {
  if (sys->time_resolution == nullptr) return 0;
  const int steps = sys->time_resolution->step_count;
  int largest = 0;
  for (const tarq_plant& plant : plants_of(sys)) {
    for (int t = 0; t < steps; ++t) {
      for (size_t g = 0; g < plant.generators.size(); ++g) {
        largest = std::max(largest, TARQ_generator_production_area(plant, static_cast<int>(g), t, s));
      }
    }
  }
  // Markets count whatever the scenario or step, as their area is a single number.
  for (const auto& market : sys->markets) largest = std::max(largest, market->prod_area);
  return largest;
}

int TARQ_generator_priority_rank(const tarq_plant& plant, int i, int t, int s) {
  // One given priority switches the whole plant to the series for this step; generators without
  // one then have no rank, even if gen_priority lists them.
  const bool by_series = std::any_of(plant.generators.begin(), plant.generators.end(),
                                     [&](const tarq_generator* g) { return priority_given(*g, t, s); });
  if (by_series) {
    // This branch indexes the list directly, so i must be a valid generator index.
    const tarq_generator& generator = *plant.generators[static_cast<size_t>(i)];
    if (!priority_given(generator, t, s)) return -1;
    const std::optional<int32_t> rank = TARQ_series_whole_value(generator.priority.get(), t, s);
    // Priorities count from 1 and ranks from 0: priority 3 gives rank 2, and priority 0 gives -1,
    // the same as no rank.
    return rank ? *rank - 1 : -1;
  }
  // The list holds 1-based generator numbers: with {3, 1, 2}, index 2 looks for 3 and gets rank 0,
  // while index 0 looks for 1 and gets rank 1.
  const auto found = std::find(plant.gen_priority.begin(), plant.gen_priority.end(), i + 1);
  return found == plant.gen_priority.end() ? -1 : static_cast<int>(found - plant.gen_priority.begin());
}

std::vector<tarq_generator*> TARQ_plant_generators_by_priority(const tarq_plant& plant, int t, int s) {
  std::vector<std::pair<int, tarq_generator*>> ranked;
  for (size_t i = 0; i < plant.generators.size(); ++i) {
    const int rank = TARQ_generator_priority_rank(plant, static_cast<int>(i), t, s);
    if (rank != -1) ranked.emplace_back(rank, plant.generators[i]);
  }
  // Ranks taken from the series can repeat, so the sort must be stable: ranks 1, 0, 0 give
  // generators 2, 3, 1.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<tarq_generator*> ordered;
  ordered.reserve(ranked.size());
  for (const auto& entry : ranked) ordered.push_back(entry.second);
  return ordered;
}
