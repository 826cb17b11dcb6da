// Everything a setting command could change: every number and text of the
// settings, the members of the system object the commands write, the
// simulator's step and the process gravity; and how many numbers two such
// snapshots differ in.
#pragma once

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"

namespace command_state {

struct StateSnapshot {
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

inline StateSnapshot snapshot(const tarq_sys& sys) {
  StateSnapshot state;
  const tarq_global_settings& settings = *sys.settings;
  for (const GlobalSettingField& field : TARQ_global_setting_fields()) {
    if (const auto* member = std::get_if<int tarq_global_settings::*>(&field.member)) {
      state.numbers.push_back(settings.*(*member));
    } else if (const auto* member = std::get_if<double tarq_global_settings::*>(&field.member)) {
      state.numbers.push_back(settings.*(*member));
    } else if (const auto* member = std::get_if<std::string tarq_global_settings::*>(&field.member)) {
      state.texts.push_back(settings.*(*member));
    }
  }
  state.numbers.insert(state.numbers.end(),
                       {sys.old_market_price_factor, static_cast<double>(sys.common_decision_period),
                        static_cast<double>(sys.common_decision_active), static_cast<double>(sys.last_run_ok),
                        static_cast<double>(sys.iterations_done), sys.simulator_state->internal_step,
                        static_cast<double>(sys.simulator_state->output_resolution), TARQ_get_gravity(),
                        static_cast<double>(sys.old_gate_format), static_cast<double>(sys.mip_progress_log)});
  return state;
}

// How many numbers differ (NaN equal to NaN).
inline int changed_numbers(const StateSnapshot& before, const StateSnapshot& after) {
  int changed = 0;
  for (size_t i = 0; i < before.numbers.size(); ++i) {
    const double a = before.numbers[i];
    const double b = after.numbers[i];
    if (!(a == b || (std::isnan(a) && std::isnan(b)))) ++changed;
  }
  return changed;
}

}  // namespace command_state
