// A reservoir's inputs over past time windows: the level ramping curves and
// the dynamic level limit, against the level history and the start offsets
// of their periods.
#include <fmt/core.h>

#include <string>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"
#include "records/reservoir/reservoir.h"
#include "testing/waterways/reservoir_checks.h"
#include "testing/waterways/window_offset_checks.h"

namespace {

constexpr const char* kReservoir = "Reservoir";
constexpr const char* kHistory = "historical_level";
constexpr const char* kDynamicLimit = "dynamic_level_limit";

// The texts are matched to their findings by position, so swapping two of them would report the
// wrong one. The numbered placeholders fix what each argument means: in the second text {1} is the
// depth of the history and {2} the length of the window, both whole minutes.
constexpr WindowCheckTexts kLevelWindowTexts{
    kReservoir,
    "Reservoir {0:s}: The historical_level input TXY attribute is not defined, but should be used when applying "
    "ramping constraints with the XYT curve {1:s}.",
    "Reservoir {0:s}: The historical_level input TXY is defined {1:d} minutes in the past, but the longest ramping "
    "window is {2:d} minutes long for the XYT curve {3:s}.",
};

constexpr OffsetCheckTexts kLevelOffsetTexts{
    "Reservoir {0:s}: No start time offset SY attribute is defined for the period ramping constraints in the XYT "
    "curve {1:s}. All periods are assumed to start at the optimization start.",
    "Reservoir {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it contains "
    "non-numeric characters: {3:s}.",
    "Reservoir {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it is longer than "
    "17 characters: {3:s}.",
    "Reservoir {0:s}: The offset timestamp for point {1:d} for {2:s} is before the start time of the optimzation: "
    "{3:s}.",
    "Reservoir {0:s}: XY curve number {1:d} in the XYT curve {2:s} has {3:d} points, but the accompanying offset SY "
    "has {4:d} points.",
    "Reservoir {0:s}: The x-value of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} does not "
    "match the y-value of the accompanying offset SY: {4:d} {5:d}.",
    "Reservoir {0:s}: The period length of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} is "
    "shorter than the accompanying offset SY: {4:d} {5:f}.",
};

// The last text stops at {3}, where its counterpart above also prints {4} and {5}. fmt ignores
// arguments that a text does not use, so both sets can be filled from the same argument list.
constexpr OffsetCheckTexts kDynamicLimitOffsetTexts{
    "Reservoir {0:s}: No start time offset SY attribute is defined for the constraints in the XYT curve {1:s}. All "
    "periods are assumed to start at the optimization start.",
    "RESERVOIR {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it contains "
    "non-numeric characters: {3:s}",
    "RESERVOIR {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it is longer than "
    "17 characters: {3:s}",
    "RESERVOIR {0:s}: The offset timestamp for point {1:d} for {2:s} is before the start time of the optimzation: "
    "{3:s}. ",
    "RESERVOIR {0:s}: XY curve number {1:d} in the XYT curve {2:s} has {3:d} points, but the accompanying offset SY "
    "has {4:d} points.",
    "RESERVOIR {0:s}: The x-value of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} does not "
    "match the y-value of the accompanying offset SY: {4:d} {5:d}.",
    "RESERVOIR {0:s}: The period length of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} is "
    "shorter than the accompanying offset SY.",
};

// Names a curve by pointer to member, which is bound to a reservoir only inside the loop. That
// lets the table be a compile-time constant and serve every reservoir.
struct RampingCurve {
  std::unique_ptr<XYT> tarq_reservoir::*curves;
  const char* attribute;
};
// Rolling and period curves stand together because both are measured against the level history.
// The four period curves appear again in kPeriodCurves, so a new period curve needs a row in both
// tables.
constexpr RampingCurve kRampingCurves[] = {
    {&tarq_reservoir::average_level_rolling_ramping_up, "average_level_rolling_ramping_up"},
    {&tarq_reservoir::average_level_rolling_ramping_down, "average_level_rolling_ramping_down"},
    {&tarq_reservoir::limit_level_rolling_ramping_up, "limit_level_rolling_ramping_up"},
    {&tarq_reservoir::limit_level_rolling_ramping_down, "limit_level_rolling_ramping_down"},
    {&tarq_reservoir::average_level_period_ramping_up, "average_level_period_ramping_up"},
    {&tarq_reservoir::average_level_period_ramping_down, "average_level_period_ramping_down"},
    {&tarq_reservoir::limit_level_period_ramping_up, "limit_level_period_ramping_up"},
    {&tarq_reservoir::limit_level_period_ramping_down, "limit_level_period_ramping_down"},
};

struct PeriodCurve {
  std::unique_ptr<XYT> tarq_reservoir::*curves;
  std::unique_ptr<SY> tarq_reservoir::*offsets;
  const char* attribute;
};
// Each row must pair a curve with its own offset series. The members share their types, so the
// compiler would accept a mismatched pair.
constexpr PeriodCurve kPeriodCurves[] = {
    {&tarq_reservoir::average_level_period_ramping_up, &tarq_reservoir::average_level_period_ramping_up_offset,
     "average_level_period_ramping_up"},
    {&tarq_reservoir::average_level_period_ramping_down, &tarq_reservoir::average_level_period_ramping_down_offset,
     "average_level_period_ramping_down"},
    {&tarq_reservoir::limit_level_period_ramping_up, &tarq_reservoir::limit_level_period_ramping_up_offset,
     "limit_level_period_ramping_up"},
    {&tarq_reservoir::limit_level_period_ramping_down, &tarq_reservoir::limit_level_period_ramping_down_offset,
     "limit_level_period_ramping_down"},
};

// The level history: how far back it reaches, 0 (with an error) when it
// holds nothing before the start.
WindowHistory level_history(CarrierFindings& findings, const tarq_reservoir& reservoir) {
  WindowHistory history;
  if (reservoir.historical_level == nullptr) return history;
  history.given = true;
  // A history that yields no depth becomes 0 while `given` stays true. The window check can thus
  // tell a series that does not reach back from one that is not there.
  history.depth =
      TARQ_check_history_depth(findings, kReservoir, reservoir.name, *reservoir.historical_level, kHistory)
          .value_or(0);
  return history;
}

}  // namespace

// Goes over the curves twice: first all ramping curves against the level history, then the period
// curves against their start offsets. Curves that are not set are passed over in silence. The
// return value is `last`, where the dynamic limit check returns `worst`.
int TARQ_check_level_ramping_curves(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  errors = warnings = 0;
  CarrierFindings findings{system, errors, warnings};
  // The cast is unchecked, so the record must be that of a reservoir.
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  // Read once before the loop, so a finding about the history itself is reported once per
  // reservoir and not once per curve. It is also reported when no ramping curve is set.
  const WindowHistory history = level_history(findings, reservoir);
  for (const RampingCurve& ramping : kRampingCurves) {
    const XYT* curves = (reservoir.*ramping.curves).get();
    if (curves == nullptr) continue;
    TARQ_check_window_against_history(findings, kLevelWindowTexts, reservoir.name, *curves, ramping.attribute,
                                      history);
  }
  // Without settings the offset pass is left out, but the findings of the window pass stand.
  if (system->settings == nullptr) return findings.last;
  for (const PeriodCurve& period : kPeriodCurves) {
    const XYT* curves = (reservoir.*period.curves).get();
    if (curves == nullptr) continue;
    // The offset pointer is null when the reservoir has none, so the callee has to cope with null.
    TARQ_check_period_offsets(findings, kLevelOffsetTexts, reservoir.name, *curves, (reservoir.*period.offsets).get(),
                              period.attribute);
  }
  return findings.last;
}

// Works from the limit to its offsets and stops at the first stage that leaves nothing more to
// compare: no curves, no offset series, an offset series without points, or no settings.
int TARQ_check_dynamic_level_limit(tarq_sys* system, const tarq_reservoir& reservoir, int& errors, int& warnings) {
  errors = warnings = 0;
  CarrierFindings findings{system, errors, warnings};
  // Dereferenced without a test, so the caller must make sure that the reservoir has a
  // dynamic_level_limit.
  const XYT& curves = *reservoir.dynamic_level_limit;
  // For a limit without curves this tells only that it is empty.
  if (curves.empty()) {
    TARQ_check_longest_window(findings, kReservoir, reservoir.name, curves, kDynamicLimit);
    return findings.worst;
  }
  // Called for its findings alone; the depth it returns is not used here.
  level_history(findings, reservoir);
  TARQ_check_longest_window(findings, kReservoir, reservoir.name, curves, kDynamicLimit);
  const SY* offsets = reservoir.dynamic_level_limit_offset.get();
  if (offsets == nullptr) {
    // fmt::runtime puts off the check of the text until the call, so a placeholder that does not
    // fit the arguments throws when the warning is raised instead of failing the build.
    findings.warning(fmt::format(fmt::runtime(kDynamicLimitOffsetTexts.missing), reservoir.name, kDynamicLimit));
    return findings.worst;
  }
  // An offset series without points ends the check silently, while a missing one has just been
  // warned about.
  if (offsets->empty() || system->settings == nullptr) return findings.worst;
  if (reservoir.historical_level == nullptr) {
    findings.warning(fmt::format("RESERVOIR {:s}: No historical reservoir level data provided for reservoir with "
                                 "dynamic level limit offset.",
                                 reservoir.name));
  }
  TARQ_check_offset_keys(findings, kDynamicLimitOffsetTexts, reservoir.name, *offsets, kDynamicLimit);
  TARQ_check_curves_against_offsets(findings, kDynamicLimitOffsetTexts, reservoir.name, curves, *offsets,
                                    kDynamicLimit);
  return findings.worst;
}
