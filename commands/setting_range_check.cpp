/*
 * Decides whether a number may be stored in the settings a command is about to change, and writes
 * none of them itself. A target, given as a pointer to member, is resolved to its setting name;
 * the name then leads to the range and the default the value is judged by. Callers check before
 * they write, so one refused target can leave all of them unchanged.
 */
#include "commands/setting_range_check.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include "commands/command_number_word.h"
#include "core/settings/global_settings.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"

namespace {

// The targets that are no member of the settings object, with the name and
// default of their setting.
struct OtherSetting {
  SettingTarget target;
  std::string_view name;
  double default_value;
};

// Settings held by other classes, which settings_field_of cannot find; their names and defaults
// must therefore come from here.
const OtherSetting kOtherSettings[] = {
    {&SimulatorState::internal_step, "simtimestep", kDefaultInternalStep},
    {&tarq_sys::common_decision_period, "com_dec_period", 0.0},
    {&tarq_sys::old_market_price_factor, "old_market_price_factor", 1.0},
};

// The settings table's row whose member the target is.
template <typename Member>
const GlobalSettingField* settings_field(Member member) {
  for (const GlobalSettingField& field : TARQ_global_setting_fields()) {
    // Yields null for a field whose member has another type, so only pointers of the same type are
    // compared.
    const auto* held = std::get_if<Member>(&field.member);
    if (held != nullptr && *held == member) return &field;
  }
  return nullptr;
}

const GlobalSettingField* settings_field_of(const SettingTarget& target) {
  if (const auto* member = std::get_if<double tarq_global_settings::*>(&target)) return settings_field(*member);
  if (const auto* member = std::get_if<int tarq_global_settings::*>(&target)) return settings_field(*member);
  return nullptr;
}

}  // namespace

std::string_view TARQ_setting_target_name(const SettingTarget& target) {
  if (const GlobalSettingField* field = settings_field_of(target)) return field->name;
  const auto other = std::find_if(std::begin(kOtherSettings), std::end(kOtherSettings),
                                  [&target](const OtherSetting& setting) { return setting.target == target; });
  // A target found in neither table gets an empty name.
  return other != std::end(kOtherSettings) ? other->name : std::string_view();
}

double TARQ_setting_default(std::string_view name) {
  for (const OtherSetting& setting : kOtherSettings) {
    if (setting.name == name) return setting.default_value;
  }
  const GlobalSettingField* field = TARQ_find_global_setting(name);
  // An unknown name counts as having the default 0.
  return field != nullptr ? field->number : 0.0;
}

std::optional<std::string> TARQ_setting_refusal(std::string_view name, double value) {
  const SettingRange* range = TARQ_setting_range(name);
  // The default passes even when it lies outside the range: 0 is accepted for com_dec_period
  // whatever its range says. The comparison is exact.
  if (range == nullptr || value == TARQ_setting_default(name)) return std::nullopt;
  const std::optional<std::string> refusal = TARQ_setting_value_refusal(*range, value);
  if (!refusal) return std::nullopt;
  return *refusal + " for the setting " + std::string(name) + TARQ_setting_range_why(*range);
}

bool TARQ_cmd_value_in_range(CommandCall& call, std::string_view word, double value,
                             std::span<const SettingTarget> targets, std::string_view outcome) {
  // Stops at the first target that refuses, so the user sees one refusal per word.
  for (const SettingTarget& target : targets) {
    const std::optional<std::string> refusal = TARQ_setting_refusal(TARQ_setting_target_name(target), value);
    if (!refusal) continue;
    TARQ_cmd_refuse_word(call, word, *refusal, outcome, true);
    return false;
  }
  return true;
}

bool TARQ_cmd_value_in_range(CommandCall& call, std::string_view word, double value,
                             std::initializer_list<SettingTarget> targets, std::string_view outcome) {
  // The list's array outlives this call, so the span over it stays valid throughout.
  return TARQ_cmd_value_in_range(call, word, value, std::span<const SettingTarget>(targets.begin(), targets.size()),
                                 outcome);
}
