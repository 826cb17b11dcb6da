// The switch commands: commands that set a run setting to one of a few
// values chosen by an option ("set ramping /off"). Options are tested in the
// order of the table, the first one given decides. A command given without
// any of its options is refused before its row is reached (see
// command_option_rules.h), unless its rows say what it does then.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "commands/setting_target.h"

// /on writes 1, /off writes 0, no option changes nothing.
struct OnOffSwitchRow {
  int32_t id;
  SettingTarget target;
};

// /on writes 1, /off writes 0, anything else (/not_set or no option) -1.
struct ThreeWaySwitchRow {
  int32_t id;
  SettingTarget target;
};

// One value a command writes when an option is given. Rows of one command
// stand together in test order; consecutive rows with the same option are
// written together. Rows with option_code::kNone are written when none of
// the command's options is given (for a command without options: always).
struct SwitchChoiceRow {
  int32_t id;
  int32_t option;
  SettingTarget target;
  double number;          // for numeric targets
  std::string_view text;  // for text targets
};

std::span<const OnOffSwitchRow> on_off_switch_rows();
std::span<const ThreeWaySwitchRow> three_way_switch_rows();
std::span<const SwitchChoiceRow> switch_choice_rows();
