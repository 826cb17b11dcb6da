// A reservoir's start state: which of the start volume and the start level
// the run will use, and whether it lies within the reservoir. The checks
// change nothing; their texts tell how the run treats a doubtful start.
#include <fmt/core.h>

#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/reservoir/reservoir.h"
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
  if (volume > 0.0 && (preference == 1 || level == 0.0)) return TARQ_check_start_volume(system, reservoir, warnings);
  if (reservoir_start_level_given(reservoir) && (preference == 0 || volume == 0.0)) {
    return TARQ_check_start_level(system, reservoir, warnings);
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
