/*
 * Divides the model's time steps into periods for each plant, so that new periods begin around
 * steps where its units' input changes. TARQ_update_plant_time_resolutions checks the settings and
 * goes through the plants; TARQ_plant_time_resolution then walks a plant's steps and adds up their
 * lengths between period starts. A start comes from the plant's existing resolution or from a
 * generator or pump change within a window of steps. Those changes are found by comparing the
 * plant's and units' series at a step with the step before, so step 0 never counts as changed.
 */
#include "run/plant_periods.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/generator/unit_limits.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "run/run_driver.h"

namespace {

constexpr int kDynamicFlexibleMipOff = -1;
constexpr double kPumpRunning = 0.0001;  // consumption above this counts as running
constexpr double kPartLoadShare = 0.9;   // running below this share of the minimum counts as a change
constexpr std::size_t kStartTextLength = 17;

using UnitSeries = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;

// The eight reserve types in order, with their schedule, flag and delivery.
struct ReserveSeries {
  UnitSeries schedule;
  UnitSeries flag;
  UnitSeries delivery;
};
constexpr std::array<ReserveSeries, 8> kReserveSeries{{
    {&tarq_reserve_unit::fcr_n_up_schedule, &tarq_reserve_unit::fcr_n_up_schedule_flag, &tarq_reserve_unit::fcr_n_up_delivery},
    {&tarq_reserve_unit::fcr_n_down_schedule, &tarq_reserve_unit::fcr_n_down_schedule_flag, &tarq_reserve_unit::fcr_n_down_delivery},
    {&tarq_reserve_unit::fcr_d_up_schedule, &tarq_reserve_unit::fcr_d_up_schedule_flag, &tarq_reserve_unit::fcr_d_up_delivery},
    {&tarq_reserve_unit::fcr_d_down_schedule, &tarq_reserve_unit::fcr_d_down_schedule_flag, &tarq_reserve_unit::fcr_d_down_delivery},
    {&tarq_reserve_unit::frr_up_schedule, &tarq_reserve_unit::frr_up_schedule_flag, &tarq_reserve_unit::frr_up_delivery},
    {&tarq_reserve_unit::frr_down_schedule, &tarq_reserve_unit::frr_down_schedule_flag, &tarq_reserve_unit::frr_down_delivery},
    {&tarq_reserve_unit::rr_up_schedule, &tarq_reserve_unit::rr_up_schedule_flag, &tarq_reserve_unit::rr_up_delivery},
    {&tarq_reserve_unit::rr_down_schedule, &tarq_reserve_unit::rr_down_schedule_flag, &tarq_reserve_unit::rr_down_delivery},
}};

// Dereferences the series without a check, so callers test for null first.
double value(const std::unique_ptr<TimeSeries>& series, int t, int s) { return series->get_value(t, s); }

// A given series whose values at t - 1 and t differ; NaN on either side is
// a difference.
bool values_differ(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  // An input that was not given never counts as a change.
  if (series == nullptr) return false;
  const double before = value(series, t - 1, s);
  const double now = value(series, t, s);
  return std::isnan(before) || std::isnan(now) || before != now;
}

// A given value series whose flag state differs between t - 1 and t.
bool flag_state_differs(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flag, int t,
                        int s) {
  if (series == nullptr) return false;
  // Only the flag is handed on, not the values: a schedule going from 10 to 20 under an unchanged
  // flag is no difference.
  return series_flag_on(nullptr, flag.get(), t - 1, s) != series_flag_on(nullptr, flag.get(), t, s);
}

// One side of a threshold at t and the other at t - 1.
bool crosses(const std::unique_ptr<TimeSeries>& series, int t, int s, double limit, bool at_least) {
  if (series == nullptr) return false;
  // at_least decides where a value equal to the limit falls. With limit 5, going from 4 to 5
  // crosses when it is true and does not when it is false. NaN compares false and so lies below.
  const auto above = [&](double x) { return at_least ? x >= limit : x > limit; };
  return above(value(series, t, s)) != above(value(series, t - 1, s));
}

bool head_switched(const tarq_plant& plant, int t, int s) {
  if (plant.gross_head == nullptr) return false;
  const double before = value(plant.gross_head, t - 1, s);
  const double now = value(plant.gross_head, t, s);
  // Only a move between exactly zero and a positive head counts: 0 to 35 is a switch, 35 to 40 is
  // not.
  return (now == 0.0 && before > 0.0) || (before == 0.0 && now > 0.0);
}

bool reserve_changed(const tarq_reserve_unit& unit, int t, int s) {
  for (const ReserveSeries& reserve : kReserveSeries) {
    if (flag_state_differs(unit.*reserve.schedule, unit.*reserve.flag, t, s)) return true;
  }
  for (const ReserveSeries& reserve : kReserveSeries) {
    if (values_differ(unit.*reserve.delivery, t, s)) return true;
  }
  return false;
}

bool commitment_changed(const tarq_reserve_unit& unit, int t, int s) {
  return flag_state_differs(unit.committed_work, unit.committed_flag_work, t, s);
}

bool any_generator_changed(tarq_sys* system, tarq_plant& plant, int t, int s) {
  // The head at t is read once and shared by the plant's generators; without a head series their
  // limits are worked out at head 0.
  const double head = plant.gross_head != nullptr ? value(plant.gross_head, t, s) : 0.0;
  for (tarq_generator* generator : plant.generators) {
    if (TARQ_generator_input_changed(system, plant, *generator, t, s, head)) return true;
  }
  return false;
}

bool any_pump_changed(const tarq_plant& plant, int t, int s) {
  for (const tarq_pump* pump : plant.pumps) {
    if (TARQ_pump_input_changed(plant, *pump, t, s)) return true;
  }
  return false;
}

// Whether step t starts a period: a start of the existing resolution, a
// generator change within the window before t, or a unit change within the
// window after it.
bool starts_period(tarq_sys* system, tarq_plant& plant, const TimeResolution* existing, int window, int t, int s) {
  if (TARQ_plant_period_boundary(system, existing, t, 1)) return true;
  // A negative window leaves only the starts of the existing resolution.
  if (window < 0) return false;
  // Looking back covers generators only, while looking ahead covers pumps too. With window 1, a
  // generator change at step 5 starts periods at steps 4, 5 and 6, a pump change there only at 4
  // and 5. The walk stops at step 1, the first with a step before it.
  for (int u = t; t - u <= window && u >= 1; --u) {
    if (any_generator_changed(system, plant, u, s)) return true;
  }
  const int steps = system->time_resolution->step_count;
  for (int ahead = t; ahead < steps && ahead - t <= window; ++ahead) {
    if (any_pump_changed(plant, ahead, s) || any_generator_changed(system, plant, ahead, s)) return true;
  }
  return false;
}

// Brings the text to exactly 17 characters: a longer one is cut, and one of 14 gets three zeros at
// its end.
std::string start_text(const std::string& model_start) {
  std::string text = model_start.substr(0, kStartTextLength);
  text.resize(kStartTextLength, '0');
  return text;
}

}  // namespace

// Unlike the input tests below, this has no guard on t; step t - 1 is read, so t must be at least
// 1.
bool TARQ_generator_reserve_changed(const tarq_generator& generator, int t, int scenario) {
  return reserve_changed(generator, t, scenario);
}

bool TARQ_pump_reserve_changed(const tarq_pump& pump, int t, int scenario) { return reserve_changed(pump, t, scenario); }

bool TARQ_generator_input_changed(tarq_sys* system, const tarq_plant& plant, tarq_generator& generator, int t,
                                  int s, double head) {
  const double turn_off = TARQ_generator_turn_off_limit(system, generator, t, s, false, head);
  const double minimum = TARQ_generator_min_discharge_at_head(&generator, system, t, s, true, head);
  if (t < 1) return false;
  // A generator with needle combinations counts as changed at every step from 1 on, whatever its
  // series hold.
  if (!generator.needle_combs.empty()) return true;
  if (head_switched(plant, t, s)) return true;
  // The limit of step t is applied to the discharge of both steps, so a limit that moves under a
  // constant discharge is not a crossing.
  if (crosses(generator.discharge, t, s, turn_off, true)) return true;
  if (generator.discharge != nullptr) {
    const double q = value(generator.discharge, t, s);
    // Looks at step t alone, so each step run this low counts, not just the first. With a minimum
    // of 10, a discharge of 8 counts and 9.5 does not.
    if (q > 0.0 && q < kPartLoadShare * minimum) return true;
  }
  return values_differ(generator.maintenance_flag, t, s) || commitment_changed(generator, t, s) ||
         flag_state_differs(generator.production_schedule, generator.production_schedule_flag, t, s) ||
         flag_state_differs(plant.production_schedule, plant.production_schedule_flag, t, s) ||
         values_differ(plant.maintenance_flag, t, s) || values_differ(plant.head_maintenance, t, s) ||
         values_differ(plant.mip_flag, t, s) ||
         reserve_changed(generator, t, s);
}

bool TARQ_pump_input_changed(const tarq_plant& plant, const tarq_pump& pump, int t, int s) {
  if (t < 1) return false;
  if (head_switched(plant, t, s)) return true;
  if (crosses(pump.consumption, t, s, kPumpRunning, false)) return true;
  if (pump.consumption != nullptr) {
    const double c = value(pump.consumption, t, s);
    // The same part-load rule as for generators, measured against p_nom: with 20, a consumption
    // above 0 and below 18 counts.
    if (c > 0.0 && c < kPartLoadShare * pump.p_nom) return true;
  }
  return values_differ(pump.maintenance_flag, t, s) || commitment_changed(pump, t, s) ||
         reserve_changed(pump, t, s);
}

std::unique_ptr<TimeResolution> TARQ_plant_time_resolution(tarq_sys* system, const ObjectRecord* plant_record,
                                                           std::unique_ptr<TimeResolution> existing, int window,
                                                           int s) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  // Returning null also destroys the resolution passed in, as it is owned here by then.
  if (system->settings == nullptr || system->time_resolution == nullptr || plant.mip_flag == nullptr) return nullptr;
  const TimeResolution& axis = *system->time_resolution;
  const int steps = axis.step_count;
  // One slot more than there are steps, since n reaches the step count when every step starts a
  // period.
  std::vector<std::int32_t> lengths(static_cast<std::size_t>(steps) + 1, 0);
  int n = 0;
  std::int32_t closed = 0;
  std::int32_t open = 0;
  for (int t = 0; t < steps; ++t) {
    if (starts_period(system, plant, existing.get(), window, t, s)) {
      ++n;
      closed += open;
      open = 0;
    }
    open += axis.step_lengths[static_cast<std::size_t>(t)];
    // Slot n holds the running length since the n-th start, and slot 0 what precedes the first.
    // Four steps of length 1 with starts at steps 0 and 3 fill the slots with 0, 3 and 1.
    lengths[static_cast<std::size_t>(n)] = open;
  }
  // The existing resolution is reused only after the loop, which still reads its starts at every
  // step.
  std::unique_ptr<TimeResolution> result = existing ? std::move(existing) : std::make_unique<TimeResolution>();
  result->step_count = n;
  result->step_lengths.assign(lengths.begin(), lengths.begin() + n);
  result->total_length = closed;
  result->start_time = start_text(axis.start_time);
  result->time_unit = axis.time_unit;
  result->basic_interval = 1;
  return result;
}

void TARQ_update_plant_time_resolutions(tarq_sys* system, int iteration, int scenario) {
  const tarq_global_settings& settings = *system->settings;
  if (settings.dyn_flex_mip_steps == kDynamicFlexibleMipOff || iteration <= 1 || !TARQ_is_full_mode(system) ||
      settings.universal_mip == 0) {
    return;
  }
  for (const auto& [p, record, plant] : entries_of<tarq_plant>(system->object_tables.plants)) {
    // Ownership moves into the call and back with the result, so a plant without a mip_flag series
    // ends up with no resolution of its own.
    plant.own_time_resolution = TARQ_plant_time_resolution(system, record, std::move(plant.own_time_resolution),
                                                           settings.dyn_flex_mip_steps, scenario);
  }
}
