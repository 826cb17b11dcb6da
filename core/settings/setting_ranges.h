// The values a run can use for each numeric run setting, as data: the
// setting commands refuse a value outside its setting's range (the setting
// keeps its value), and model testing judges the settings given as
// attributes of global_settings by the same ranges. A setting at its
// default is always taken: defaults such as -1 ("the solver's choice") or
// "not given" mark the absence of a value, not a value.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What model testing does with a setting given outside its range: an error
// that fails the run, or, for a penalty cost, 0 in its place with the
// warning 3272 (a negative cost would pay the program to break the limit it
// guards, without bound).
enum class SettingOutside { kError, kCostSetToZero };

struct SettingRange {
  std::string_view name;  // the setting's attribute name ("simtimestep" for the simulator's sub-step)
  double low;
  bool low_included;
  double high;
  bool high_included;
  SettingOutside outside;
  std::string_view why;  // what a value outside would do to a run
};

inline constexpr double kNoSettingBound = std::numeric_limits<double>::infinity();

// Every setting with a range, in no particular order.
std::span<const SettingRange> TARQ_setting_ranges();

// The range of a setting by its name; null for a setting without one (any
// number is taken).
const SettingRange* TARQ_setting_range(std::string_view name);

// How the value lies outside the range ("is below 0", "is not above 0",
// "is above 1"); none when it lies within. NaN lies outside every range.
std::optional<std::string> TARQ_setting_value_refusal(const SettingRange& range, double value);

// The range's why after ": ", or nothing for a range without one.
std::string TARQ_setting_range_why(const SettingRange& range);
