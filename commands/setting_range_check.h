// The one test every setting command makes of a number before it writes it:
// the number must lie within the range of each setting it goes to (the
// settings' ranges are data, core/settings/setting_ranges.h). A number
// outside is refused with an error that fails the command, naming the
// setting and why; nothing is written, so every setting keeps its value.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <span>
#include <string_view>

#include "commands/setting_target.h"

struct CommandCall;
struct SettingRange;

// The name of the setting a target writes ("gravity", "simtimestep", a
// global setting's attribute name); empty for a target without one.
std::string_view TARQ_setting_target_name(const SettingTarget& target);

// The setting's default: a command may always give it back.
double TARQ_setting_default(std::string_view name);

// Why the setting cannot take the value: "<reason> for the setting <name>:
// <why>"; none when it can (its range holds the value, the value is its
// default, or the setting has no range).
std::optional<std::string> TARQ_setting_refusal(std::string_view name, double value);

// Whether the command may write `value` (read from `word`) into every one of
// the targets. At the first target whose setting's range refuses the value
// (its default is always taken) error 3535 "Command '<command>': the word
// '<word>' <reason> for the setting <name>: <why>; <outcome>." is printed,
// which fails the command, and false is answered.
bool TARQ_cmd_value_in_range(CommandCall& call, std::string_view word, double value,
                             std::span<const SettingTarget> targets,
                             std::string_view outcome = "the setting keeps its value");
bool TARQ_cmd_value_in_range(CommandCall& call, std::string_view word, double value,
                             std::initializer_list<SettingTarget> targets,
                             std::string_view outcome = "the setting keeps its value");
