// A reservoir's start state: which of the start volume and the start level
// the run will use, and whether it lies within the reservoir. The checks
// change nothing; their texts tell how the run treats a doubtful start.
#include <fmt/core.h>

#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_findings.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

int warn(tarq_sys* system, int& warnings, const std::string& text) {
  ++warnings;
  return TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str());
}

// The setting "prefer_start_vol" (1 by default).
int start_volume_preference(const tarq_sys* system) {
  return system->settings != nullptr ? system->settings->prefer_start_vol : 1;
}

// The top level of the level-volume relation, else `hrl`; with the
// elevation adjustment. A relation without points (an error of its own)
// counts as none.
double highest_level(const tarq_reservoir& reservoir) {
  if (reservoir.vol_head == nullptr || reservoir.vol_head->empty()) return reservoir_hrl(reservoir);
  return reservoir_max_level(reservoir);
}

}  // namespace

int TARQ_check_initial_state(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings) {
  warnings = 0;
  const double volume = reservoir.start_vol;
  const double level = reservoir.start_head;
  const int preference = start_volume_preference(system);
  const bool volume_given = is_given(volume);
  if (volume_given && volume > 0.0 && (preference == 1 || level == 0.0)) {
    return TARQ_check_start_volume(system, reservoir, warnings);
  }
  if (reservoir_start_level_given(reservoir) && (preference == 0 || volume == 0.0 || !volume_given)) {
    return TARQ_check_start_level(system, reservoir, warnings);
  }
  // The run starts the reservoir empty. A run that does so because the
  // start was left out, or given as no number or below 0, says so with a
  // warning: that is the commonest slip of a hand-written model, and an empty
  // start changes the whole plan.
  std::string why;
  if (!volume_given) {
    why = "start_vol is not a number";
  } else if (volume < 0.0) {
    why = fmt::format("start_vol {:f} is below 0", volume);
  } else if (!is_given(level)) {
    why = "start_head is not a number";
  } else if (!TARQ_check_scalar_given(system, reservoir, "start_vol", volume) &&
             !TARQ_check_scalar_given(system, reservoir, "start_head", level)) {
    why = "neither start_vol nor start_head is given";
  }
  if (!why.empty()) {
    return warn(system, warnings,
                fmt::format("RESERVOIR {:s}: {:s}; the reservoir is treated as empty at the start", reservoir.name, why));
  }
  const std::string text = fmt::format("RESERVOIR {:s} is initially empty", reservoir.name);
  return TARQ_mess_print_mess(system, kMessageInformationText, text.c_str());
}

int TARQ_check_start_level(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings) {
  warnings = 0;
  const double level = reservoir.start_head;
  const double lrl = reservoir_lrl(reservoir);
  if (lrl > level) {
    return warn(system, warnings,
                fmt::format("RESERVOIR {:s}: start level {:f} is below lrl {:f}, reservoir is treated as empty",
                            reservoir.name, level, lrl));
  }
  const double highest = highest_level(reservoir);
  if (level > highest) {
    return warn(system, warnings,
                fmt::format("RESERVOIR {:s}: start level {:f} is above the highest level in the vol_head curve {:f}, "
                            "reservoir penalties will be used",
                            reservoir.name, level, highest));
  }
  return 0;
}

int TARQ_check_start_volume(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings) {
  warnings = 0;
  const double volume = reservoir.start_vol;
  const double highest = reservoir_max_volume(reservoir);
  if (volume <= highest) return 0;
  return warn(system, warnings,
              fmt::format("RESERVOIR {:s}: start volume {:f} is above the highest volume in the vol_head curve {:f}, "
                          "reservoir penalties will be used",
                          reservoir.name, volume, highest));
}
