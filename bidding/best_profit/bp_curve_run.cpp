/*
 * Drives the best-profit calculation over a range of hours. Both entry points first insist on
 * optimised results, turn the hours into a span of step indices and then go plant by plant, step
 * by step. The full run fills a fresh step record with candidate combinations, their points and
 * the plant curve and passes it to the storing code, so a record never carries over to the next
 * step. The shorter run stores the reference production alone.
 */
#include "bidding/best_profit/bp_curve_run.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/core.h>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_curve_storing.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_plant_records.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"
#include "objects/generator/unit_limits.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/tunnel/tunnel_losses.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"

namespace {

bool has_values(const std::unique_ptr<TimeSeries>& series) { return series != nullptr && series->point_count() > 0; }

[[noreturn]] void refuse_missing(const std::string& type, const std::string& name, const char* series) {
  throw TarqCoreException("Best-profit curves need the series \"{:s}\" of {:s} {:s}; run an optimisation first",
                          series, type, name);
}

// The run reads the gross head and the optimised production and discharge
// at every step; a model that was never optimised has none of them.
void require_results(tarq_sys* system) {
  // A null series and one without points both count as missing. Only the presence of points is
  // tested, not whether they cover a given step or scenario.
  bp_for_each_plant(system, [](ObjectRecord* record) {
    const tarq_plant& plant = plant_of(record);
    if (!has_values(plant.gross_head)) refuse_missing("plant", plant.name, "gross_head");
    for (const tarq_generator* generator : plant.generators) {
      if (!has_values(generator->production)) refuse_missing("generator", generator->name, "production");
      if (!has_values(generator->discharge)) refuse_missing("generator", generator->name, "discharge");
    }
  });
}

// The tunnel-network loss factors at the discharge of every generator at its
// largest at the gross head.
void set_tunnel_loss_factors(tarq_sys* system, tarq_plant& plant, int t, int s) {
  // The sum runs over all generators of the plant, not those of one combination: maxima of 40, 40
  // and 25 give factors for a discharge of 105.
  const double head = plant.gross_head ? plant.gross_head->get_value(t, s) : 0.0;
  double largest = 0.0;
  for (tarq_generator* generator : plant.generators) {
    largest += TARQ_generator_max_discharge_at_head(generator, system, t, s, true, head);
  }
  TARQ_plant_tunnel_loss_factors(*system, plant, t, s, largest);
}

// The order matters: candidates must exist before their points can be computed, the loss factors
// are set ahead of that computation, and storing needs the finished record. The check comes last,
// once the curves are on the model.
void handle_step(tarq_sys* system, ObjectRecord* record, int t, int s, int min_points) {
  tarq_plant& plant = plant_of(record);
  LentNeedleCombs lent;
  bp_give_back_needle_combs(lent, plant);
  BpPlantStep step;
  bp_build_candidate_combinations(record, step, t, s, min_points, true);
  set_tunnel_loss_factors(system, plant, t, s);
  // Without settings the mode is 0. The call also returns normally when no running point was
  // found, so the storing below still happens, with combination curves but a plant curve without
  // points.
  bp_report_running_point(system, record, step, t, s, system->settings ? system->settings->bp_mode : 0);
  bp_build_unit_combinations(system, record, step, t, s);
  bp_check_plant_curve(system, record, t, s);
}

void report(tarq_sys* system, const std::string& text) {
  TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
}

}  // namespace

int bp_step_of_hour(const TimeResolution& resolution, int hours) {
  const int n = resolution.step_count;
  if (n < 0) return n;
  if (hours < 0) return -1;
  // The offset in the axis' units: a whole number for seconds, minutes and
  // hours, a fraction of a day or week.
  const double offset = is_fixed_time_unit(resolution.time_unit)
                            ? hours * seconds_per_time_unit(unit::HOUR) / seconds_per_time_unit(resolution.time_unit)
                            : hours;
  // A step owns its start but not its end. With lengths 1, 1 and 3 in hours the running ends are
  // 1, 2 and 5, so hour 2 gives step 2, because 2 > 2 fails and 5 > 2 holds.
  std::int64_t end = 0;
  const int lengths = static_cast<int>(resolution.step_lengths.size());
  for (int k = 0; k < std::min(n, lengths); ++k) {
    end += resolution.step_lengths[static_cast<std::size_t>(k)];
    if (static_cast<double>(end) > offset) return k;
  }
  return n;
}

void bp_report_running_point(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int t, int s,
                             int bp_mode) {
  // Every candidate is computed, not just the running one, since the points of all of them are
  // stored afterwards.
  for (int c = 0; c < static_cast<int>(step.combinations.size()); ++c) {
    bp_compute_plant(system, plant_record, step, c, t, s);
  }
  if (step.running_combination < 0) {
    report(system, fmt::format("BP algorithm did not identify a running unit combination for plant {:s} at time "
                               "step {:d}.",
                               plant_record->name, t));
    return;
  }
  // The running point is an index into best_profit_points, not into all_points, which is the list
  // the storing code writes.
  const BpCombination& running = step.combinations.at(static_cast<std::size_t>(step.running_combination));
  if (running.running_point < 0) {
    report(system, fmt::format("BP algorithm did not identify a running point for plant {:s} at time step {:d} with "
                               "running combination {:s}.",
                               plant_record->name, t, bp_unit_combination_name(plant_record, running)));
    return;
  }
  // A copy: the walk appends to lists the running point lives in.
  const BpPoint point = running.best_profit_points.at(static_cast<std::size_t>(running.running_point));
  bp_walk_plant_curve(system, plant_record, t, s, step, point, bp_mode);
}

BpStepRange bp_steps_of_hours(const TimeResolution& resolution, int start, int end) {
  // Adding 1 to the largest int would overflow, so that value is used as it is.
  const int after_end = end < std::numeric_limits<int>::max() ? end + 1 : end;
  // With 24 hourly steps, hours 2 to 4 give steps 2 to 5, and hours 0 to 23 give 0 to 23 because
  // the 24 found for the end is cut back. A start past the end gives first 24 and last 23, so the
  // callers' loops do not run.
  return {std::max(bp_step_of_hour(resolution, start), 0),
          std::min(bp_step_of_hour(resolution, after_end), resolution.step_count - 1)};
}

void bp_store_reference_productions(tarq_sys* system, int start, int end, int s) {
  require_results(system);
  if (system->time_resolution == nullptr) return;
  const BpStepRange steps = bp_steps_of_hours(*system->time_resolution, start, end);
  bp_for_each_plant(system, [&](ObjectRecord* record) {
    for (int t = steps.first; t <= steps.last; ++t) bp_store_reference_production(system, record, t, s);
  });
}

// Missing results throw even when there is no time axis, while a model with results but no axis
// returns silently. If a step throws, what earlier steps and plants stored stays on the model, as
// nothing here undoes it.
void bp_compute_all_plants(tarq_sys* system, int start, int end, int s, int min_points) {
  require_results(system);
  if (system->time_resolution == nullptr) return;
  const BpStepRange steps = bp_steps_of_hours(*system->time_resolution, start, end);
  bp_for_each_plant(system, [&](ObjectRecord* record) {
    for (int t = steps.first; t <= steps.last; ++t) handle_step(system, record, t, s, min_points);
  });
}
