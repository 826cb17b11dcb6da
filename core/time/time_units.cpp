// The length of one unit of each time-unit code.
#include "core/time/time_units.h"

#include "core/tarq_core_exception.h"
#include "core/values/unit_codes.h"

namespace {

struct TimeUnitLength {
  std::int32_t code;
  double seconds;
};

// clang-format off
constexpr TimeUnitLength kTimeUnitLengths[] = {
    {unit::SECOND,      1.0},
    {unit::MINUTE,     60.0},
    {unit::HOUR,     3600.0},
    {unit::DAY,     86400.0},
    {unit::WEEK,   604800.0},
};
// clang-format on

const TimeUnitLength* find_length(std::int32_t code) {
  // The returned pointer refers to a row of the constant table, so it stays valid and needs no
  // release. Null means the code has no fixed length.
  for (const TimeUnitLength& row : kTimeUnitLengths) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

bool is_fixed_time_unit(std::int32_t code) { return find_length(code) != nullptr; }

double seconds_per_time_unit(std::int32_t code) {
  const TimeUnitLength* row = find_length(code);
  // Throwing here stops an unsupported code before it can enter a calculation as a plausible
  // number; is_fixed_time_unit lets a caller ask first.
  if (row == nullptr) {
    throw TarqCoreException("The time unit code {:d} is not one of second, minute, hour, day or week", code);
  }
  return row->seconds;
}
