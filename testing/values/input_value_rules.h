// The physical ranges of input values, as data: per object type and
// attribute, which numbers of its value a range holds for (the values of a
// number, list, series or table, or the x, y or reference values of its
// curves) and what model testing does with a number outside: an error that
// fails the run, or, for a penalty or start cost, 0 in its place with the
// warning 3272. Every number of every input besides, whatever its
// attribute, must be one the program can carry (below 1e20 in size).
#pragma once

#include <span>
#include <string_view>

enum class ValuePart {
  kNumbers,     // a double, the entries of a list, the values of a series or of a table
  kCurveX,      // the x values of a curve (of each curve of a list or of a time table)
  kCurveY,      // their y values
  kCurveReference,
};

enum class ValueRange {
  kAtLeastZero,
  kAboveZero,
  kPercent,        // above 0 and at most 100
  kPercentOrZero,  // 0 to 100
  kDuration,       // minutes: above 0 and at most kLongestDurationMinutes
  kWholeCount,     // a whole number from 0 up to kLargestCount
};

enum class ValueOutside { kError, kCostSetToZero };

struct InputValueRule {
  std::string_view type;
  std::string_view attribute;
  ValuePart part;
  ValueRange range;
  ValueOutside outside;
  std::string_view why;  // for an error: what a value outside would do
};

// Durations and counts are cast to whole numbers where the program uses
// them; these bounds keep every cast within an int.
inline constexpr double kLongestDurationMinutes = 1e8;  // about 190 years
inline constexpr double kLargestCount = 1e6;

// Numbers of this size or more are no values the program can carry: it
// would take them for "not given" (1e40) or turn them into bounds and
// costs no solver can use.
inline constexpr double kLargestInputNumber = 1e20;

std::span<const InputValueRule> TARQ_input_value_rules();

// Whether the number lies within the range.
bool TARQ_value_in_range(ValueRange range, double value);
// What the range asks, for a message: "must lie above 0 and at most 100".
std::string_view TARQ_value_range_text(ValueRange range);

// Double attributes whose value 1e40 (not given, or NaN from the host)
// stands for "none" (a limit, a cost or a value the program then leaves
// out), or that a check of their own tells. Any other double given it has
// been given NaN where the program needs a number.
bool TARQ_value_may_be_left_out(std::string_view type, std::string_view attribute);

// Series whose every point the program takes as a number (a level, a
// price step, a probability, a block length): a point not given (NaN from
// the host) has no meaning there. In any other series it leaves the step
// without a value, as its consumer provides for.
bool TARQ_series_needs_every_point(std::string_view type, std::string_view attribute);
// Series whose points before the run the program reads as numbers (the
// history it averages or starts from): a history point not given has no
// meaning there, while a step of the run may be left without a value.
bool TARQ_series_needs_its_history(std::string_view type, std::string_view attribute);
