// Time-step helpers: conversions over a step and queries on the time axis.
#include "core/time/time_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"

namespace {

constexpr double kSecondsPerHour = 3600.0;
// One m3/s held for one hour is 3600 m3, which this factor turns into 0.0036 Mm3.
constexpr double kMm3PerM3 = 1e-6;

// How a unit pair converts, h being the hours of the step.
enum class Conversion {
  kVolumeToFlow,     // x * 1e6 / (h * 3600)
  kFlowToVolume,     // h * x * 3600 * 1e-6
  kTimesHours,       // h * x
  kPerHour,          // x / h
  kPer277,           // x / 277, independent of the step
  kHourlyToPerMm3,   // 1e6 * (x / 3600)
};

// A row converts in one direction only, so NOK_MWH to NOK_MW is listed while the reverse finds no
// row. The lookup takes the first row that matches both codes.
struct UnitPair {
  int source;
  int target;
  Conversion conversion;
};

// clang-format off
constexpr UnitPair kUnitPairs[] = {
    {unit::MM3,              unit::M3S,     Conversion::kVolumeToFlow},
    {unit::M3S,              unit::MM3,     Conversion::kFlowToVolume},
    {unit::MW,               unit::MWH,     Conversion::kTimesHours},
    {unit::MWH,              unit::MW,      Conversion::kPerHour},
    {unit::NOK_MWH,          unit::NOK_MW,  Conversion::kTimesHours},
    {unit::NOK_MM3,          unit::NOK_M3S, Conversion::kPer277},
    {unit::NOK_H_M3S,        unit::NOK_MM3, Conversion::kHourlyToPerMm3},
    {unit::NOK_H_M3S,        unit::NOK_M3S, Conversion::kTimesHours},
    {unit::UNNAMED_PER_HOUR, unit::NOK,     Conversion::kTimesHours},
};

struct PriceUnit {
  int quantity;
  int price;
};

constexpr PriceUnit kPriceUnits[] = {
    {unit::MM3, unit::NOK_MM3},
    {unit::MW,  unit::NOK_MW},
    {unit::MWH, unit::NOK_MWH},
    {unit::M3S, unit::NOK_M3S},
};
// clang-format on

double convert(Conversion conversion, double h, double x) {
  switch (conversion) {
    // A step of zero hours gives 0 instead of a division by zero. Otherwise 3.6 Mm3 over one hour
    // is 3.6e6 / 3600 = 1000 m3/s.
    case Conversion::kVolumeToFlow: return h == 0.0 ? 0.0 : x * 1e6 / (h * kSecondsPerHour);
    case Conversion::kFlowToVolume: return h * x * kSecondsPerHour * kMm3PerM3;
    case Conversion::kTimesHours: return h * x;
    case Conversion::kPerHour: return h == 0.0 ? 0.0 : x / h;
    case Conversion::kPer277: return x / 277.0;
    case Conversion::kHourlyToPerMm3: return 1e6 * (x / kSecondsPerHour);
  }
  return 0.0;
}

// The pointer is borrowed and the system keeps the axis. A missing system and a system without an
// axis both give null, so callers test for one case only.
const TimeResolution* axis_of(const tarq_sys* system) {
  return system == nullptr ? nullptr : system->time_resolution.get();
}

// Steps that can be read: the step count, never more than the lengths held.
int32_t count_of(const TimeResolution* axis) {
  if (axis == nullptr) return 0;
  // The smaller of the two counts keeps each index below it inside step_lengths, even when
  // step_count claims more steps than there are lengths.
  return std::min(axis->step_count, static_cast<int32_t>(axis->step_lengths.size()));
}

// The index is not checked here: t must lie from 0 to count_of(axis) - 1, as the loops in this
// file ensure.
int32_t length_of(const TimeResolution& axis, int32_t t) { return axis.step_lengths[static_cast<std::size_t>(t)]; }

// True when the axis holds the start offsets of all its lengths, which then
// answer the offset queries without summing (lengths of an axis built by
// the library are at least 1, so the offsets rise).
bool has_start_table(const TimeResolution& axis) { return axis.step_starts.size() == axis.step_lengths.size() + 1; }

// 1-based number of the first step whose end offset is at least a (end
// inclusive), shared by the offset and time-text queries.
int32_t step_number_end_inclusive(const TimeResolution* axis, int32_t a) {
  // Zero is answered before the axis is looked at. The searches below would put it in step 1,
  // because 0 is not beyond the first end.
  if (a == 0) return 0;
  const int32_t count = count_of(axis);
  if (count == 0) return 1;
  if (has_start_table(*axis)) {
    // The first table entry is the start of step 0, so skipping it leaves the step ends. With
    // starts 0, 2, 5 the ends are 2 and 5: an offset of 2 gives step 1, 3 gives step 2 and 6 gives
    // 3, one past the last step.
    const auto ends = std::next(axis->step_starts.begin());
    return static_cast<int32_t>(std::lower_bound(ends, axis->step_starts.end(), a) - ends) + 1;
  }
  // The running end is 64 bits wide so that summing many 32-bit lengths does not overflow.
  int64_t end = 0;
  for (int32_t t = 0; t < count; ++t) {
    end += length_of(*axis, t);
    if (a <= end) return t + 1;
  }
  return count + 1;
}

}  // namespace

double step_hours(int u, double n) {
  // Fifteen minutes give 15 * 60 / 3600 = 0.25 hours. A code without a fixed length throws from
  // seconds_per_time_unit, and the exception passes through each conversion built on this one.
  const double length = n == 0.0 ? 1.0 : n;
  return length * seconds_per_time_unit(u) / kSecondsPerHour;
}

double flow_to_volume(int u, double n, double x) {
  // A flow of 100 m3/s over one hour is 100 * 3600 * 1e-6 = 0.36 Mm3; volume_to_flow turns that
  // back into 100.
  return step_hours(u, n) * x * kSecondsPerHour * kMm3PerM3;
}

double volume_to_flow(int u, double n, double x) {
  const double h = step_hours(u, n);
  return h == 0.0 ? 0.0 : x * 1e6 / (h * kSecondsPerHour);
}

double TARQ_power_to_energy(int u, double n, double x) { return x * step_hours(u, n); }

double TARQ_energy_to_power(int u, double n, double x) {
  const double h = step_hours(u, n);
  return h == 0.0 ? 0.0 : x / h;
}

double TARQ_time_units_to_hours(double n, int u) {
  if (u == unit::MINUTE) return n / 60.0;
  if (u == unit::HOUR) return n;
  return 0.0;
}

double TARQ_time_units_to_minutes(double n, int u) {
  if (u == unit::MINUTE) return n;
  if (u == unit::HOUR) return n * 60.0;
  return 0.0;
}

// The target unit comes first here, whereas TARQ_convert_time_amount takes the source first.
// Swapping the two inverts the factor without any error.
double TARQ_convert_time_units(int target, double n, int source) {
  if (target == unit::MINUTE && source == unit::MINUTE) return n;
  if (target == unit::MINUTE && source == unit::HOUR) return n * 60.0;
  if (target == unit::HOUR && source == unit::MINUTE) return n / 60.0;
  if (target == unit::HOUR && source == unit::HOUR) return n;
  return 0.0;
}

double TARQ_convert_time_amount(int source, int target, double& amount) {
  // The else chain lets at most one factor apply, so a converted amount is not converted again.
  // The caller's own variable changes: 90 minutes to hours leaves 1.5 in it.
  if (source == unit::MINUTE && target == unit::SECOND) amount *= 60.0;
  else if (source == unit::MINUTE && target == unit::HOUR) amount /= 60.0;
  else if (source == unit::HOUR && target == unit::SECOND) amount *= 3600.0;
  else if (source == unit::HOUR && target == unit::MINUTE) amount *= 60.0;
  else if (source == unit::SECOND && target == unit::MINUTE) amount /= 60.0;
  else if (source == unit::SECOND && target == unit::HOUR) amount /= 3600.0;
  return amount;
}

int TARQ_price_unit_code(int quantity_unit) {
  for (const PriceUnit& row : kPriceUnits) {
    if (row.quantity == quantity_unit) return row.price;
  }
  return -1;
}

double TARQ_convert_unit_pair(int source, int target, double n, int u, double x) {
  for (const UnitPair& pair : kUnitPairs) {
    // The step length is worked out only once a pair matches. An unlisted pair therefore returns 0
    // whatever u is, while a listed pair with an unsupported time unit throws, even where the
    // conversion ignores the hours.
    if (pair.source == source && pair.target == target) return convert(pair.conversion, step_hours(u, n), x);
  }
  return 0.0;
}

double TARQ_convert_unit_value(int source, int target, double n, int u, double x) {
  // The pair table has no rows for equal codes, so without this test an unchanged unit would come
  // back as 0.
  return source == target ? x : TARQ_convert_unit_pair(source, target, n, u, x);
}

int32_t step_offset(const tarq_sys* system, int32_t t) {
  const TimeResolution* axis = axis_of(system);
  const int32_t last = t < count_of(axis) ? t : count_of(axis);
  // A null axis has a count of 0 and leaves here, which is why the lines below may dereference it.
  if (last < 1) return 0;
  if (has_start_table(*axis)) return static_cast<int32_t>(axis->step_starts[static_cast<std::size_t>(last)]);
  int64_t offset = 0;
  for (int32_t k = 0; k < last; ++k) offset += length_of(*axis, k);
  return static_cast<int32_t>(offset);
}

int32_t TARQ_step_at_offset(const tarq_sys* system, int32_t a) {
  return step_number_end_inclusive(axis_of(system), a);
}

int32_t TARQ_step_starting_at_offset(const tarq_sys* system, int32_t a) {
  const TimeResolution* axis = axis_of(system);
  if (a < 0) return -1;
  const int32_t count = count_of(axis);
  // The end of the axis is no step's start, so it is matched before the search. Without an axis
  // the total counts as 0, and an offset of 0 returns 0.
  if (a == (axis == nullptr ? 0 : axis->total_length)) return count;
  if (count == 0) return -1;
  if (has_start_table(*axis)) {
    const auto starts = axis->step_starts.begin();
    // The last table entry is the end of the axis and is left out. The search finds the first
    // start not below a, so equality must still be tested: with starts 0, 2, 5, an offset of 5
    // gives 2, but 4 also lands on 5 and gives -1.
    const auto found = std::lower_bound(starts, std::prev(axis->step_starts.end()), a);
    return found != std::prev(axis->step_starts.end()) && *found == a ? static_cast<int32_t>(found - starts) : -1;
  }
  int64_t start = 0;
  for (int32_t t = 0; t < count && start <= a; ++t) {
    if (start == a) return t;
    start += length_of(*axis, t);
  }
  return -1;
}

int32_t TARQ_time_offset_of_text(const tarq_sys* system, const char* time_text) {
  const TimeResolution* axis = axis_of(system);
  if (axis == nullptr) return 0;
  // A difference of 2.99995 becomes 3.00005 and then 3. Truncation goes toward zero, so a time
  // half a unit before the start gives 0, not -1.
  return static_cast<int32_t>(std::trunc(TIME_timediff(axis->start_time.c_str(), time_text, axis->time_unit) + 1e-4));
}

int32_t TARQ_step_of_time_text(const tarq_sys* system, const char* time_text) {
  return step_number_end_inclusive(axis_of(system), TARQ_time_offset_of_text(system, time_text));
}

int32_t TARQ_step_index_of_time_text(const tarq_sys* system, const char* time_text) {
  const TimeResolution* axis = axis_of(system);
  if (axis == nullptr) return 0;
  // The difference keeps its fraction here, unlike in TARQ_time_offset_of_text.
  const double d = TIME_timediff(axis->start_time.c_str(), time_text, axis->time_unit);
  if (d <= 0.0) return 0;
  const int32_t count = count_of(axis);
  if (has_start_table(*axis)) {
    const auto ends = std::next(axis->step_starts.begin());
    // The search passes the sought value first and the table entry second, hence the mixed
    // parameter types. It stops at the first end strictly above d: with ends 2 and 5, 1.5 gives
    // index 0, 2.0 gives 1 and 5.0 gives 2.
    const auto after = [](double offset, int64_t end) { return offset < static_cast<double>(end); };
    return static_cast<int32_t>(std::upper_bound(ends, axis->step_starts.end(), d, after) - ends);
  }
  double end = 0.0;
  for (int32_t t = 0; t < count; ++t) {
    end += length_of(*axis, t);
    if (end > d) return t;
  }
  return count;
}

std::string TARQ_offset_time_text(const tarq_sys* system, int64_t n) {
  const TimeResolution* axis = axis_of(system);
  if (axis == nullptr) return {};
  // Starting with an empty text keeps the returned string defined even if nothing is written to
  // the buffer.
  char text[TIME_TEXT_BUFFER_SIZE] = "";
  TIME_timeadd(axis->start_time.c_str(), text, axis->time_unit, static_cast<long>(n));
  return text;
}

std::string step_time_string(const tarq_sys* system, int32_t t) {
  return TARQ_offset_time_text(system, step_offset(system, t));
}

void TARQ_step_time_text(const tarq_sys* system, char* output, int32_t t) {
  if (output == nullptr) return;
  const std::string text = step_time_string(system, t);
  // The size limit includes the terminating zero, so a longer text would be cut rather than run
  // past the caller's buffer.
  std::snprintf(output, TIME_TEXT_BUFFER_SIZE, "%s", text.c_str());
}

TimeStepSpan* TARQ_find_time_step(TimeStepSpan* span, const tarq_sys* system, double x) {
  // A null span comes straight back. Any other is reset before the search, so running out of steps
  // leaves the index at -1.
  if (span == nullptr) return span;
  *span = TimeStepSpan{};
  const TimeResolution* axis = axis_of(system);
  double start = 0.0;
  for (int32_t t = 0; t < count_of(axis); ++t) {
    const double length = step_hours(axis->time_unit, length_of(*axis, t));
    // The end is exclusive: with two-hour steps, hour 2 belongs to step 1. A negative x satisfies
    // the test at once and gives step 0.
    if (x < start + length) {
      *span = TimeStepSpan{t, start, length};
      return span;
    }
    start += length;
  }
  return span;
}

double TARQ_max_step_hours(const tarq_sys* system) {
  const TimeResolution* axis = axis_of(system);
  double largest = 0.0;
  // The count is 0 for a null axis, so the body that dereferences it does not run and the result
  // stays 0.
  for (int32_t t = 0; t < count_of(axis); ++t) {
    const double hours = step_hours(axis->time_unit, length_of(*axis, t));
    if (hours > largest) largest = hours;
  }
  return largest;
}
