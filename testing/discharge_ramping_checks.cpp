/*
 * Checks a plant's discharge ramping curves against the discharge history and, for the period
 * kinds, against their start time offsets. The entry point derives one history depth for the
 * plant, compares the longest window of each curve that is set with it, and then matches period
 * curves point by point with their offset SY. A single RampingFindings object is passed through
 * all the helpers: it prints each finding, raises the caller's counters and keeps the status that
 * is finally returned. The offset part reads the optimisation start, so it runs only when the
 * system has settings.
 */
#include "testing/discharge_ramping_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/date_format.h"
#include "core/global_settings.h"
#include "core/messages.h"
#include "core/sy.h"
#include "core/tarq_sys.h"
#include "core/time_routines.h"
#include "core/time_series.h"
#include "core/xy.h"
#include "core/xyt.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "testing/truncated_value.h"

namespace {

constexpr int kPrintedWarning = 3336;
constexpr int kPrintedError = 3535;
// Unit argument for TIME_timediff, so that offsets can be compared directly with period lengths.
constexpr int kMinutes = 3;
constexpr std::size_t kLongestTimeText = 17;

// Findings printed through the text carriers; the check's status is the
// kind of the last one.
struct RampingFindings {
  tarq_sys* system;
  // Both counters refer to the caller's variables, so each finding is visible there at once.
  int& errors;
  int& warnings;
  // Stays 0 when nothing is printed. Each finding overwrites it, so a warning printed after an
  // error leaves the warning's status; the counters hold the full picture.
  int last = 0;

  void error(const std::string& text) {
    last = TARQ_mess_print_mess(system, kPrintedError, text.c_str());
    ++errors;
  }
  void warning(const std::string& text) {
    last = TARQ_mess_print_mess(system, kPrintedWarning, text.c_str());
    ++warnings;
  }
};

// How far back the discharge history reaches (minutes), and whether the
// plant or any of its generators gives one at all.
struct History {
  // Can be true while depth is 0: a history without values before the start still counts as given.
  bool given = false;
  int depth = 0;
};

// Minutes from the optimisation start back to the first history value;
// none, with an error, for a history without values before the start.
std::optional<int> history_depth(RampingFindings& findings, const char* kind, const std::string& name,
                                 const TimeSeries& history) {
  // Times before the start are negative, so the sign is turned: a first value at -120 gives a
  // depth of 120.
  if (history.has_history()) return -history.history_time(0);
  findings.error(
      fmt::format("{:s} {:s}: The TXY historical_discharge has no time values before the optimization "
                  "start.",
                  kind, name));
  return std::nullopt;
}

// The plant's history when it gives one, else the shallowest of its
// generators'.
History discharge_history(RampingFindings& findings, const tarq_plant& plant) {
  History history;
  // A history on the plant takes precedence, and the generators' own are then not looked at, not
  // even for errors.
  if (plant.historical_discharge != nullptr) {
    history.given = true;
    // Without values before the start the depth becomes 0, so a curve with a positive window draws
    // the warning about a short history on top of this error.
    history.depth = history_depth(findings, "Plant", plant.name, *plant.historical_discharge).value_or(0);
    return history;
  }
  std::optional<int> shallowest;
  for (const tarq_generator* generator : plant.generators) {
    if (generator->historical_discharge == nullptr) continue;
    history.given = true;
    const std::optional<int> depth =
        history_depth(findings, "Generator", generator->name, *generator->historical_discharge);
    // The minimum is taken because the window has to be covered for each generator that gives a
    // history: depths of 180 and 60 yield 60. A generator whose history has no earlier values is
    // reported but does not pull the result down to 0.
    if (depth) shallowest = shallowest ? std::min(*shallowest, *depth) : *depth;
  }
  history.depth = shallowest.value_or(0);
  return history;
}

// Borrowed pointer to a plant's curve set, null when the plant does not set it, with the attribute
// name used in messages.
struct RampingCurve {
  const XYT* curves;
  const char* attribute;
};

// The longest window (minutes) of a ramping curve; every curve without
// points is an error and is passed over.
std::int64_t longest_window(RampingFindings& findings, const tarq_plant& plant, const RampingCurve& ramping) {
  // No return is needed here: the loop below finds nothing to visit and the window stays 0.
  if (ramping.curves->empty()) {
    findings.error(fmt::format("Plant {:s}: The XYT curve {:s} is empty.", plant.name, ramping.attribute));
  }
  // Starting from 0 means that negative x values never count as a window.
  std::int64_t longest = 0;
  for (int c = 1; c <= ramping.curves->size(); ++c) {
    const XY& curve = ramping.curves->curve_at(c - 1);
    if (curve.empty()) {
      findings.error(fmt::format("Plant {:s}: XY curve number {:d} in the XYT curve {:s} is empty.", plant.name, c,
                                 ramping.attribute));
      continue;
    }
    for (const double x : curve.x()) longest = std::max(longest, TARQ_check_truncated(x));
  }
  return longest;
}

void check_window_against_history(RampingFindings& findings, const tarq_plant& plant, const RampingCurve& ramping,
                                  const History& history) {
  // Measured before the history is looked at, so that empty curves are reported even when no
  // history is given.
  const std::int64_t window = longest_window(findings, plant, ramping);
  if (!history.given) {
    findings.warning(
        fmt::format("Plant {:s}: The historical_discharge input TXY attribute is not defined on the "
                    "plant or any connected generator, but should be used when applying ramping "
                    "constraints with the XYT curve {:s}.",
                    plant.name, ramping.attribute));
  } else if (history.depth < window) {
    findings.warning(
        fmt::format("Plant {:s}: The historical_discharge input TXY on plant or generator is defined "
                    "{:d} minutes in the past, but the longest ramping window is {:d} minutes long for "
                    "the XYT curve {:s}.",
                    plant.name, history.depth, window, ramping.attribute));
  }
}

// Here offsets may be null although curves is set; check_period_offsets settles that case before
// the other helpers dereference it.
struct PeriodRamping {
  const XYT* curves;
  const SY* offsets;
  const char* attribute;
};

// Minutes from the optimisation start to an offset's time stamp.
double minutes_from_start(const tarq_sys* system, const std::string& key) {
  // Negative when the key lies before the start. The settings must exist, which the entry point
  // makes sure of.
  return TIME_timediff(system->settings->start_time.c_str(), key.c_str(), kMinutes);
}

// Every offset key must be a time stamp of at most 17 digits, not before the
// optimisation start.
void check_offset_keys(RampingFindings& findings, const tarq_sys* system, const tarq_plant& plant,
                       const PeriodRamping& ramping) {
  for (int j = 1; j <= ramping.offsets->size(); ++j) {
    const std::string key = ramping.offsets->key_at(j - 1);
    const char* fault = nullptr;
    // The tests run from cheap to demanding and stop at the first fault, so a key gives at most
    // one error, and only a text that passed the digit and length tests reaches the time
    // difference in this function.
    if (key.empty() || TIME_string_digit(key.c_str()) == 0) {
      fault = "is not a valid time string, it contains non-numeric characters";
    } else if (key.size() > kLongestTimeText) {
      fault = "is not a valid time string, it is longer than 17 characters";
    } else if (minutes_from_start(system, key) < 0.0) {
      fault = "is before the start time of the optimzation";
    }
    if (fault != nullptr) {
      findings.error(fmt::format("Plant {:s}: The offset timestamp for point {:d} for {:s} {:s}: {:s}.", plant.name, j,
                                 ramping.attribute, fault, key));
    }
  }
}

// Each curve holds one point per offset: its window (x) is the offset's
// period length, and the period is longer than the offset.
void check_curves_against_offsets(RampingFindings& findings, const tarq_sys* system, const tarq_plant& plant,
                                  const PeriodRamping& ramping) {
  const int n = ramping.offsets->size();
  for (int c = 1; c <= ramping.curves->size(); ++c) {
    const XY& curve = ramping.curves->curve_at(c - 1);
    // The loop below indexes curve and offsets with the same i, so unequal counts must skip the
    // curve: with 3 offsets and 2 points, i = 2 would read past the curve's end.
    if (curve.point_count() != n) {
      findings.error(
          fmt::format("Plant {:s}: XY curve number {:d} in the XYT curve {:s} has {:d} points, but the "
                      "accompanying offset SY has {:d} points.",
                      plant.name, c, ramping.attribute, curve.point_count(), n));
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // Both sides are compared as the whole numbers that TARQ_check_truncated returns, which also
      // lets the message print them as integers.
      const std::int64_t x = TARQ_check_truncated(curve.x()[static_cast<std::size_t>(i)]);
      const std::int64_t y = TARQ_check_truncated(ramping.offsets->value_at(i));
      if (x != y) {
        findings.error(
            fmt::format("Plant {:s}: The x-value of point number {:d} in XY curve number {:d} in the XYT "
                        "curve {:s} does not match the y-value of the accompanying offset SY: {:d} {:d}.",
                        plant.name, i + 1, c, ramping.attribute, x, y));
      }
      const double offset = minutes_from_start(system, ramping.offsets->key_at(i));
      // Equality is an error too: with a period length of 60, an offset of 59 minutes passes and
      // one of 60 does not. The same point may already have been reported for its x value.
      if (offset >= static_cast<double>(x)) {
        findings.error(
            fmt::format("Plant {:s}: The period length of point number {:d} in XY curve number {:d} in "
                        "the XYT curve {:s} is shorter than the accompanying offset SY: {:d} {:.4f}.",
                        plant.name, i + 1, c, ramping.attribute, x, offset));
      }
    }
  }
}

void check_period_offsets(RampingFindings& findings, const tarq_sys* system, const tarq_plant& plant,
                          const PeriodRamping& ramping) {
  // Missing offsets are allowed and draw only a warning; returning here keeps the null pointer
  // from the two checks below.
  if (ramping.offsets == nullptr) {
    findings.warning(
        fmt::format("Plant {:s}: No start time offset SY attribute is defined for the period ramping "
                    "constraints in the XYT curve {:s}. All periods are assumed to start at the "
                    "optimization start.",
                    plant.name, ramping.attribute));
    return;
  }
  check_offset_keys(findings, system, plant, ramping);
  check_curves_against_offsets(findings, system, plant, ramping);
}

}  // namespace

int TARQ_check_discharge_ramping_curves(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings) {
  // Must come before the history is read, since that step can already count errors.
  errors = warnings = 0;
  RampingFindings findings{system, errors, warnings};
  // Worked out once for all curves, so a faulty history is reported once and not again for each
  // curve. This happens even when the plant sets no ramping curve.
  const History history = discharge_history(findings, plant);
  const RampingCurve windows[] = {
      {plant.average_discharge_rolling_ramping_up.get(), "average_discharge_rolling_ramping_up"},
      {plant.average_discharge_rolling_ramping_down.get(), "average_discharge_rolling_ramping_down"},
      {plant.limit_discharge_rolling_ramping_up.get(), "limit_discharge_rolling_ramping_up"},
      {plant.limit_discharge_rolling_ramping_down.get(), "limit_discharge_rolling_ramping_down"},
      {plant.average_discharge_period_ramping_up.get(), "average_discharge_period_ramping_up"},
      {plant.average_discharge_period_ramping_down.get(), "average_discharge_period_ramping_down"},
      {plant.limit_discharge_period_ramping_up.get(), "limit_discharge_period_ramping_up"},
      {plant.limit_discharge_period_ramping_down.get(), "limit_discharge_period_ramping_down"},
  };
  for (const RampingCurve& ramping : windows) {
    if (ramping.curves != nullptr) check_window_against_history(findings, plant, ramping, history);
  }
  // The period curves appear again here, paired with their offsets; the rolling ones have none and
  // need only the window check.
  const PeriodRamping periods[] = {
      {plant.average_discharge_period_ramping_up.get(), plant.average_discharge_period_ramping_up_offset.get(),
       "average_discharge_period_ramping_up"},
      {plant.average_discharge_period_ramping_down.get(), plant.average_discharge_period_ramping_down_offset.get(),
       "average_discharge_period_ramping_down"},
      {plant.limit_discharge_period_ramping_up.get(), plant.limit_discharge_period_ramping_up_offset.get(),
       "limit_discharge_period_ramping_up"},
      {plant.limit_discharge_period_ramping_down.get(), plant.limit_discharge_period_ramping_down_offset.get(),
       "limit_discharge_period_ramping_down"},
  };
  // Offsets are measured from the start time in the settings; without settings the result rests on
  // the window checks alone.
  if (system->settings == nullptr) return findings.last;
  for (const PeriodRamping& ramping : periods) {
    if (ramping.curves != nullptr) check_period_offsets(findings, system, plant, ramping);
  }
  return findings.last;
}
