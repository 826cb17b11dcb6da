/*
 * Compares ramping curves over time windows with the data they depend on: a history series
 * reaching back from the optimisation start, or a list of start offsets keyed by time stamps.
 * Callers obtain the history depth first and hand it on in a WindowHistory, while period curves
 * enter through the check that tests the offset keys and then the curves. Findings go through one
 * shared CarrierFindings, which prints, counts and tracks the status. Bad input is reported and
 * the checks carry on where they can.
 */
#include "testing/waterways/window_offset_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_routines.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "testing/truncated_value.h"

namespace {

// The limit is inclusive: 20260101000000000 has exactly 17 characters and passes, one more digit
// does not.
constexpr std::size_t kLongestTimeText = 17;

}  // namespace

// Printing supplies the status: last is overwritten by each finding, while worst is merged with
// it, so a later warning replaces an error in last.
void CarrierFindings::error(const std::string& text) {
  last = TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
  worst = TARQ_worst_status(worst, last);
  ++errors;
}

void CarrierFindings::warning(const std::string& text) {
  last = TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str());
  worst = TARQ_worst_status(worst, last);
  ++warnings;
}

std::optional<int> TARQ_check_history_depth(CarrierFindings& findings, std::string_view kind_word,
                                            const std::string& name, const TimeSeries& history,
                                            std::string_view attribute) {
  // History times count backwards from the start as negative minutes, so a first value at -180
  // gives a depth of 180.
  if (history.has_history()) return -history.history_time(0);
  findings.error(fmt::format("{:s} {:s}: The TXY {:s} has no time values before the optimization start.", kind_word,
                             name, attribute));
  return std::nullopt;
}

std::int64_t TARQ_check_longest_window(CarrierFindings& findings, std::string_view kind_word,
                                       const std::string& name, const XYT& curves, std::string_view attribute) {
  if (curves.empty()) {
    findings.error(fmt::format("{:s} {:s}: The XYT curve {:s} is empty.", kind_word, name, attribute));
  }
  // Starting from 0 means that empty curves, or only negative x values, give a window of 0. Points
  // at 60, 180 and 120 give 180.
  std::int64_t longest = 0;
  // Counts from 1 for the message texts, while curve_at counts from 0.
  for (int c = 1; c <= curves.size(); ++c) {
    const XY& curve = curves.curve_at(c - 1);
    if (curve.empty()) {
      findings.error(fmt::format("{:s} {:s}: XY curve number {:d} in the XYT curve {:s} is empty.", kind_word, name,
                                 c, attribute));
      continue;
    }
    for (const double x : curve.x()) longest = std::max(longest, TARQ_check_truncated(x));
  }
  return longest;
}

void TARQ_check_window_against_history(CarrierFindings& findings, const WindowCheckTexts& texts,
                                       const std::string& name, const XYT& curves, std::string_view attribute,
                                       const WindowHistory& history) {
  // Runs before the history is looked at, so empty curves are reported even when no history is
  // given.
  const std::int64_t window = TARQ_check_longest_window(findings, texts.kind_word, name, curves, attribute);
  if (!history.given) {
    // The owner's text is known only at run time, so its placeholders escape the compile-time
    // check; one that does not fit the arguments makes fmt throw.
    findings.warning(fmt::format(fmt::runtime(texts.not_given), name, attribute));
  } else if (history.depth < window) {
    // A depth equal to the window is enough: 180 against 180 passes, 179 warns.
    findings.warning(fmt::format(fmt::runtime(texts.too_shallow), name, history.depth, window, attribute));
  }
}

// The result is signed: a key one hour after the start gives 60, one hour before it -60.
double TARQ_check_minutes_from_start(const tarq_sys* system, const std::string& key) {
  return TIME_timediff(system->settings->start_time.c_str(), key.c_str(), unit::MINUTE);
}

void TARQ_check_offset_keys(CarrierFindings& findings, const OffsetCheckTexts& texts, const std::string& name,
                            const SY& offsets, std::string_view attribute) {
  for (int j = 1; j <= offsets.size(); ++j) {
    const std::string key = offsets.key_at(j - 1);
    std::string_view fault;
    // The first fault found wins, so a key gives at most one error. The time difference comes last
    // because it needs a key that reads as a time.
    if (key.empty() || TIME_string_digit(key.c_str()) == 0) {
      fault = texts.non_numeric;
    } else if (key.size() > kLongestTimeText) {
      fault = texts.too_long;
    } else if (TARQ_check_minutes_from_start(findings.system, key) < 0.0) {
      fault = texts.before_start;
    }
    if (!fault.empty()) findings.error(fmt::format(fmt::runtime(fault), name, j, attribute, key));
  }
}

void TARQ_check_curves_against_offsets(CarrierFindings& findings, const OffsetCheckTexts& texts,
                                       const std::string& name, const XYT& curves, const SY& offsets,
                                       std::string_view attribute) {
  const int n = offsets.size();
  for (int c = 1; c <= curves.size(); ++c) {
    const XY& curve = curves.curve_at(c - 1);
    // Curve and offsets are read with the same index below, so unequal counts must skip this
    // curve; the next ones are still checked.
    if (curve.point_count() != n) {
      findings.error(fmt::format(fmt::runtime(texts.point_count), name, c, attribute, curve.point_count(), n));
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const std::int64_t x = TARQ_check_truncated(curve.x()[static_cast<std::size_t>(i)]);
      const std::int64_t y = TARQ_check_truncated(offsets.value_at(i));
      // Both sides are cut to whole numbers before the comparison, so differences in the decimals
      // alone need not count.
      if (x != y) findings.error(fmt::format(fmt::runtime(texts.x_mismatch), name, i + 1, c, attribute, x, y));
      const double offset = TARQ_check_minutes_from_start(findings.system, offsets.key_at(i));
      // The period must end after it starts: a window of 180 passes with a key 120 minutes after
      // the start and fails with one at 180. This test is separate from the one above, so one
      // point can give two errors.
      if (offset >= static_cast<double>(x)) {
        findings.error(fmt::format(fmt::runtime(texts.period_shorter), name, i + 1, c, attribute, x, offset));
      }
    }
  }
}

void TARQ_check_period_offsets(CarrierFindings& findings, const OffsetCheckTexts& texts, const std::string& name,
                               const XYT& curves, const SY* offsets, std::string_view attribute) {
  // Offsets are optional, hence a pointer; the return keeps null from being dereferenced below.
  if (offsets == nullptr) {
    findings.warning(fmt::format(fmt::runtime(texts.missing), name, attribute));
    return;
  }
  TARQ_check_offset_keys(findings, texts, name, *offsets, attribute);
  TARQ_check_curves_against_offsets(findings, texts, name, curves, *offsets, attribute);
}
