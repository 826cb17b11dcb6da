/*
 * Reads a generator's production schedule and its flag series, and splits both into a production
 * part and a discharge part when the schedule contains markers. The two readers share state
 * through the generator: the schedule reader leaves the discharge schedule there, and the flag
 * reader looks at it to decide whether to split. A flag series is therefore split only if it is
 * read after the schedule that holds the markers. Both parts keep the points of the series they
 * came from, so they are matched by point index.
 */
#include "formats/ascii/sections/ascii_generator_schedule.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/unit_codes.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "records/generator/generator.h"

namespace {

constexpr const char* kObjectText = "Generator";
// The four kinds tell TARQ_verify_xy_units which curve is being checked.
constexpr int kProductionScheduleKind = 57;
constexpr int kProductionScheduleFlagKind = 58;
constexpr int kDischargeScheduleKind = 59;
constexpr int kDischargeScheduleFlagKind = 60;

bool is_marker(double value) {
  return std::find(std::begin(kScheduleMarkers), std::end(kScheduleMarkers), value) != std::end(kScheduleMarkers);
}

// Whether the schedule is given at point i (a missing schedule or point is
// not).
bool schedule_point_given(const std::unique_ptr<TimeSeries>& schedule, int32_t i) {
  // The index test comes before the value is read, so flags with more points than the schedule
  // count the surplus points as not given. Only the first row decides.
  return schedule && i < schedule->point_count() && schedule->first_row_value(i) != kValueNotGiven;
}

// Moves the markers of the production schedule's first row into a discharge
// schedule of the same points, in every row; the production schedule is
// not given where a marker was, the discharge schedule not given elsewhere.
std::unique_ptr<TimeSeries> split_markers(TimeSeries& production) {
  auto discharge = std::make_unique<TimeSeries>(production);
  discharge->y_unit = unit::M3S;
  discharge->interpolation = kInterpolateHoldPrevious;
  for (int32_t i = 0; i < production.point_count(); ++i) {
    // Read before the row loop, which clears the marker in the production rows. For example, 50,
    // 1e41, 60 leaves production 50, not given, 60 and makes discharge not given, 1e41, not given.
    const double first = production.first_row_value(i);
    const bool marker = is_marker(first);
    for (int32_t row = 0; row < discharge->scenario_count(); ++row) {
      discharge->scenario_values(row)[i] = marker ? first : kValueNotGiven;
      if (marker) production.scenario_values(row)[i] = kValueNotGiven;
    }
  }
  return discharge;
}

void check_units(tarq_sys* sys, const tarq_generator& generator, int curve_kind,
                 const std::unique_ptr<TimeSeries>& series, BlockResult& result) {
  if (!series) return;
  count_unit_check(result, TARQ_verify_xy_units(sys, kObjectText, generator.name.c_str(), curve_kind, *series));
}

// The flags where the schedule is given, 0 elsewhere.
std::unique_ptr<TimeSeries> flags_where_given(const TimeSeries& flags, const std::unique_ptr<TimeSeries>& schedule) {
  // With flags 1, 1, 0 and a schedule given at the first and third points only, the part becomes
  // 1, 0, 0.
  auto part = std::make_unique<TimeSeries>(flags);
  for (int32_t i = 0; i < part->point_count(); ++i) {
    if (schedule_point_given(schedule, i)) continue;
    for (int32_t row = 0; row < part->scenario_count(); ++row) part->scenario_values(row)[i] = 0.0;
  }
  return part;
}

}  // namespace

BlockResult read_generator_schedule(AsciiInput& input, tarq_generator& generator) {
  BlockResult result = read_txy_attribute(input, generator.production_schedule, false, false, 0);
  TimeSeries* production = generator.production_schedule.get();
  // The split must come before the test for unset values below, because it is what leaves
  // production points not given where markers stood.
  if (production != nullptr && production->has_schedule_marker()) {
    generator.discharge_schedule = split_markers(*production);
    // A discharge flag series that is already there is kept, whereas the production flag below is
    // replaced.
    if (!generator.discharge_schedule_flag) {
      generator.discharge_schedule_flag = generator.discharge_schedule->make_flag_series();
    }
  }
  if (production != nullptr && production->has_unset_value()) {
    generator.production_schedule_flag = production->make_flag_series();
  }
  // A block that did not succeed skips only the unit checks; the split and the flag series above
  // are already in place.
  if (!block_succeeded(result)) return result;
  check_units(input.sys(), generator, kProductionScheduleKind, generator.production_schedule, result);
  check_units(input.sys(), generator, kDischargeScheduleKind, generator.discharge_schedule, result);
  return result;
}

BlockResult read_generator_schedule_flag(AsciiInput& input, tarq_generator& generator) {
  BlockResult result = read_txy_attribute(input, generator.production_schedule_flag, false, false, 0);
  if (!block_succeeded(result) || !generator.production_schedule_flag) return result;
  if (generator.discharge_schedule && generator.discharge_schedule->has_schedule_marker()) {
    const TimeSeries& flags = *generator.production_schedule_flag;
    // The discharge part must be made first: flags refers to the series owned by
    // production_schedule_flag, and the next assignment destroys that series.
    generator.discharge_schedule_flag = flags_where_given(flags, generator.discharge_schedule);
    generator.production_schedule_flag = flags_where_given(flags, generator.production_schedule);
  }
  check_units(input.sys(), generator, kProductionScheduleFlagKind, generator.production_schedule_flag, result);
  check_units(input.sys(), generator, kDischargeScheduleFlagKind, generator.discharge_schedule_flag, result);
  return result;
}
