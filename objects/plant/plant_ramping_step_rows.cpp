// The ramping-step block of a plant: interval binaries that place the
// previous production, and change rows limited by the chosen interval's
// rate.
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_limits.h"
#include "objects/plant/plant_ramping_steps.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr int kRampingOff = -1;
constexpr double kTolerance = 1e-6;

struct Interval {
  double lower;  // the lb row's coefficient is -lower (none when 0)
  double upper;
  double rate;   // MW per hour
};

// The curve of the step: the one with the largest reference at or below the
// reference discharge, else the first.
const XY& chosen_curve(const tarq_plant& plant, int t, int s) {
  const double reference = lp_value_or(plant.ramping_step_reference_discharge.get(), t, s, 0.0);
  const XY* curve = plant.ramping_steps->nearest_at_or_below(reference);
  return curve != nullptr ? *curve : plant.ramping_steps->curve(0);
}

double plant_p_max(const tarq_plant& plant) {
  double sum = 0.0;
  for (const tarq_generator* generator : plant.generators) sum += TARQ_generator_largest_p_max(*generator);
  return sum;
}

// The intervals of the production range [0, Pmax] cut at the curve's points.
// The first interval has no lower bound; the last point's rate applies only
// to a range left above it.
std::vector<Interval> intervals(const XY& curve, double p_max) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const std::size_t n = x.size();
  std::vector<Interval> result;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    result.push_back({k == 0 ? 0.0 : x[k], std::min(p_max, x[k + 1]), y[k]});
    if (x[k + 1] >= p_max - kTolerance) break;
  }
  if (n > 0 && p_max - kTolerance > x[n - 1]) result.push_back({x[n - 1], p_max, y[n - 1]});
  return result;
}

std::vector<int> production_columns(const LpBuilder& lp, int t, int s, int p) {
  std::vector<int> columns;
  for (const auto entry : lp.query(lp_col::kGeneratorProduction, t, s, p, kLpAny)) columns.push_back(entry.number);
  return columns;
}

int new_row(LpBuilder& lp, LpRowKind<3> kind, int t, int s, int p, char sense, double rhs) {
  const int row = lp.add(kind, t, s, p);
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
  return row;
}

void add_terms(LpBuilder& lp, int row, const std::vector<int>& columns, double value) {
  for (const int column : columns) lp.add_element(row, column, value);
}

// Whether a unit's previous production shows it switching in the step:
// running at `on_step` and off at the other step.
bool switches(const tarq_generator& generator, int on_step, int off_step, int s) {
  return lp_value_or(generator.production.get(), on_step, s, 0.0) > kTolerance &&
         lp_value_or(generator.production.get(), off_step, s, 0.0) <= kTolerance;
}

// The exemption of starting (stopping) units from one change row: the full
// description lets each unit's start (stop) column lift the limit by its
// largest production; the incremental one lifts it for the units whose
// previous production started (stopped) in the step.
void exempt_switching_units(LpBuilder& lp, tarq_sys& system, const tarq_plant& plant, int row, int t, int s, int p,
                            bool startup) {
  const double head = lp_value_or(plant.gross_head.get(), t, s, 0.0);
  const bool full = TARQ_is_full_mode(&system);
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    tarq_generator& generator = *plant.generators[g];
    const double largest = TARQ_generator_max_production_at_head(&generator, &system, t, s, true, head);
    if (full) {
      const int column = lp.find(startup ? lp_col::kGenStartup : lp_col::kGenStop, t, s, p, static_cast<int>(g));
      if (column >= 0) lp.add_element(row, column, -largest);
    } else if (startup ? switches(generator, t, t - 1, s) : switches(generator, t - 1, t, s)) {
      lp.add_to_rhs(row, largest);
    }
  }
}

}  // namespace

void TARQ_plant_ramping_steps_rows(tarq_sys* system, const tarq_plant* plant, int t, int s) {
  if (system == nullptr || plant == nullptr || t == 0 || system->settings->ramp_code == kRampingOff) return;
  if (plant->ramping_steps == nullptr || plant->ramping_steps->empty() || plant->record == nullptr) return;
  const int p = plant->record->index;
  LpBuilder lp(*system);
  const std::vector<int> now = production_columns(lp, t, s, p);
  const std::vector<int> previous = production_columns(lp, t - 1, s, p);
  if (now.empty() && previous.empty()) return;
  const std::vector<Interval> ranges = intervals(chosen_curve(*plant, t, s), plant_p_max(*plant));
  if (ranges.empty()) return;
  const int exclusive = new_row(lp, lp_row::kPlantStepPowerRampingExclusive, t, s, p, 'E', 1.0);
  const int lower = new_row(lp, lp_row::kPlantStepPowerRampingLb, t, s, p, 'G', 0.0);
  const int upper = new_row(lp, lp_row::kPlantStepPowerRampingUb, t, s, p, 'L', 0.0);
  add_terms(lp, lower, previous, 1.0);
  add_terms(lp, upper, previous, 1.0);
  std::vector<int> binaries;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const int b = lp.add(lp_col::kPlantStepRamping, t, s, p, static_cast<int>(k));
    lp.set_column(b, 0.0, 1.0, 0.0);
    lp.set_binary(b);
    lp.add_element(exclusive, b, 1.0);
    if (ranges[k].lower != 0.0) lp.add_element(lower, b, -ranges[k].lower);
    lp.add_element(upper, b, -ranges[k].upper);
    binaries.push_back(b);
  }
  // Without columns at step t-1 and with one interval from 0 the lower
  // bound row reads 0 >= 0.
  if (previous.empty() && ranges.size() == 1 && ranges.front().lower == 0.0) lp.allow_empty_row(lower);
  const double hours = lp.step_hours(t);
  const std::string_view direction = plant->ramping_steps_direction;
  for (const int d : {kLpUp, kLpDown}) {
    if (direction != "BOTH" && direction != (d == kLpUp ? "UP" : "DOWN")) continue;
    const int row = lp.add(lp_row::kPlantStepMaxRamping, t, s, p, d);
    lp.set_sense(row, 'L');
    lp.set_rhs(row, 0.0);
    for (std::size_t k = 0; k < ranges.size(); ++k) lp.add_element(row, binaries[k], -hours * ranges[k].rate);
    const double sign = d == kLpUp ? 1.0 : -1.0;
    add_terms(lp, row, now, sign);
    add_terms(lp, row, previous, -sign);
    const bool relaxed = d == kLpUp ? TARQ_plant_relax_ramping_steps_on_startup(system, t, s, p) > 0
                                    : TARQ_plant_relax_ramping_steps_on_shutdown(system, t, s, p) > 0;
    if (relaxed) exempt_switching_units(lp, *system, *plant, row, t, s, p, d == kLpUp);
  }
}
