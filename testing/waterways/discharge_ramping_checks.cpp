/*
 * Tests a plant's ramping inputs in two passes: how far each ramping window reaches back against
 * the known discharge history, then how the period curves fit their start offsets. One history is
 * worked out first and shared by all window checks, so its own messages come once and before those
 * of the curves. Findings from both passes go through one findings object, which also carries the
 * status returned. The two text tables give the shared window and offset checks their plant
 * wording.
 */
#include "testing/waterways/discharge_ramping_checks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "testing/waterways/window_offset_checks.h"

namespace {

constexpr const char* kPlant = "Plant";

// The texts are matched to the fields of OffsetCheckTexts by position, so a text moved here is
// printed for another fault. The placeholders are numbered and typed: argument 0 is the plant's
// name, and in the last text argument 4 is a whole number while argument 5 is printed with four
// decimals.
constexpr OffsetCheckTexts kPlantOffsetTexts{
    "Plant {0:s}: No start time offset SY attribute is defined for the period ramping constraints in the XYT curve "
    "{1:s}. All periods are assumed to start at the optimization start.",
    "Plant {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it contains "
    "non-numeric characters: {3:s}.",
    "Plant {0:s}: The offset timestamp for point {1:d} for {2:s} is not a valid time string, it is longer than 17 "
    "characters: {3:s}.",
    "Plant {0:s}: The offset timestamp for point {1:d} for {2:s} is before the start time of the optimzation: {3:s}.",
    "Plant {0:s}: XY curve number {1:d} in the XYT curve {2:s} has {3:d} points, but the accompanying offset SY has "
    "{4:d} points.",
    "Plant {0:s}: The x-value of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} does not match "
    "the y-value of the accompanying offset SY: {4:d} {5:d}.",
    "Plant {0:s}: The period length of point number {1:d} in XY curve number {2:d} in the XYT curve {3:s} is shorter "
    "than the accompanying offset SY: {4:d} {5:.4f}.",
};

constexpr WindowCheckTexts kPlantWindowTexts{
    kPlant,
    "Plant {0:s}: The historical_discharge input TXY attribute is not defined on the plant or any connected "
    "generator, but should be used when applying ramping constraints with the XYT curve {1:s}.",
    "Plant {0:s}: The historical_discharge input TXY on plant or generator is defined {1:d} minutes in the past, but "
    "the longest ramping window is {2:d} minutes long for the XYT curve {3:s}.",
};

// Fixes the attribute name so that plant and generator histories are reported under the same one.
// An empty result means that no depth could be told, which the callers treat differently from a
// depth of 0.
std::optional<int> history_depth(CarrierFindings& findings, const char* kind, const std::string& name,
                                 const TimeSeries& history) {
  return TARQ_check_history_depth(findings, kind, name, history, "historical_discharge");
}

// The plant's history when it gives one, else the shallowest of its
// generators'.
WindowHistory discharge_history(CarrierFindings& findings, const tarq_plant& plant) {
  // The two fields answer separate questions: given tells that some history exists, depth how many
  // minutes it reaches back. A history without a usable depth stays given with depth 0.
  WindowHistory history;
  // A plant history settles the matter even when its depth is unusable; the generators' histories
  // are then neither read nor checked.
  if (plant.historical_discharge != nullptr) {
    history.given = true;
    history.depth = history_depth(findings, kPlant, plant.name, *plant.historical_discharge).value_or(0);
    return history;
  }
  // Starts empty rather than at 0, since 0 would win every minimum. Depths of 120, none and 60
  // minutes give 60, the reach that every generator with a usable depth can cover.
  std::optional<int> shallowest;
  for (const tarq_generator* generator : plant.generators) {
    if (generator->historical_discharge == nullptr) continue;
    history.given = true;
    const std::optional<int> depth =
        history_depth(findings, "Generator", generator->name, *generator->historical_discharge);
    // A generator without a usable depth leaves the minimum as it is; only when none has one does
    // the result fall to 0.
    if (depth) shallowest = shallowest ? std::min(*shallowest, *depth) : *depth;
  }
  history.depth = shallowest.value_or(0);
  return history;
}

// Borrows the curve from the plant, which keeps ownership, and pairs it with the attribute name
// the messages print. A null pointer stands for a curve that was not given.
struct RampingCurve {
  const XYT* curves;
  const char* attribute;
};

// Here offsets may be null while curves is set: the pair is still passed on, because a missing
// offset is itself something the offset check has a text for.
struct PeriodRamping {
  const XYT* curves;
  const SY* offsets;
  const char* attribute;
};

}  // namespace

int TARQ_check_discharge_ramping_curves(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings) {
  // Zeroed before the findings object is built on them, since everything below counts through it.
  errors = warnings = 0;
  CarrierFindings findings{system, errors, warnings};
  const WindowHistory history = discharge_history(findings, plant);
  // The period curves stand here beside the rolling ones because their windows reach into the past
  // as well; they come back below for their offsets.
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
    if (ramping.curves == nullptr) continue;
    TARQ_check_window_against_history(findings, kPlantWindowTexts, plant.name, *ramping.curves, ramping.attribute,
                                      history);
  }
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
  // Without settings the offset checks are left out, and the result is that of the history and
  // window checks alone.
  if (system->settings == nullptr) return findings.last;
  for (const PeriodRamping& ramping : periods) {
    if (ramping.curves == nullptr) continue;
    TARQ_check_period_offsets(findings, kPlantOffsetTexts, plant.name, *ramping.curves, ramping.offsets,
                              ramping.attribute);
  }
  return findings.last;
}
