// Where a setting command writes: a member of the settings object, of the
// system object, of the simulator state or of the interface handle, or the
// gravity setting together with the process-wide gravity constant. The
// command tables name their targets with these, so one routine writes any of
// them.
#pragma once

#include <string>
#include <string_view>
#include <variant>

class tarq_global_settings;
class tarq_lib_system;
class tarq_sys;
struct SimulatorState;

// The setting "gravity" and, with it, the gravity constant of every system
// of the process.
struct ProcessGravity {
  bool operator==(const ProcessGravity&) const = default;
};

using SettingTarget =
    std::variant<int tarq_global_settings::*, double tarq_global_settings::*, std::string tarq_global_settings::*,
                 int tarq_sys::*, bool tarq_sys::*, double tarq_sys::*, double SimulatorState::*,
                 bool tarq_lib_system::*, ProcessGravity>;

// Writes a number into a numeric target: truncated towards zero for an
// integer member, non-zero as true for a bool. A number an integer member
// cannot hold (or NaN) changes nothing and gives false, as does a text
// target, a system without the owning object, or a null member.
bool TARQ_write_setting_number(tarq_sys* sys, const SettingTarget& target, double value);

// Writes a text into a text member; false, changing nothing, for any other
// target.
bool TARQ_write_setting_text(tarq_sys* sys, const SettingTarget& target, std::string_view text);
