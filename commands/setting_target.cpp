/*
 * Stores one value in whichever object owns the member a target names. TARQ_write_setting_number
 * visits the target with NumberWriter, whose overload follows from the member's type and which
 * asks owner_of for the object in this system before storing; TARQ_write_setting_text takes string
 * members alone. Both answer false when they cannot write, so a caller can try the number first
 * and then the text.
 */
#include "commands/setting_target.h"

#include <cmath>
#include <limits>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"

namespace {

// The value is truncated before it is compared, so 2147483647.9 passes and is stored as
// 2147483647, while 2147483648 is refused. Without this test the cast to int would be undefined
// for such values.
bool fits_int(double value) {
  return std::isfinite(value) && std::trunc(value) >= std::numeric_limits<int>::min() &&
         std::trunc(value) <= std::numeric_limits<int>::max();
}

// The object a member belongs to, or null when the system has none.
template <typename Owner>
Owner* owner_of(tarq_sys* sys);

template <>
tarq_global_settings* owner_of<tarq_global_settings>(tarq_sys* sys) {
  return sys->settings.get();
}

template <>
tarq_sys* owner_of<tarq_sys>(tarq_sys* sys) {
  return sys;
}

template <>
SimulatorState* owner_of<SimulatorState>(tarq_sys* sys) {
  return sys->simulator_state.get();
}

template <>
tarq_lib_system* owner_of<tarq_lib_system>(tarq_sys* sys) {
  return sys->lib_system;
}

struct NumberWriter {
  tarq_sys* sys;
  double value;

  template <typename Owner>
  bool operator()(int Owner::*member) const {
    Owner* owner = owner_of<Owner>(sys);
    if (owner == nullptr || member == nullptr || !fits_int(value)) return false;
    owner->*member = static_cast<int>(std::trunc(value));
    return true;
  }
  template <typename Owner>
  bool operator()(double Owner::*member) const {
    Owner* owner = owner_of<Owner>(sys);
    if (owner == nullptr || member == nullptr) return false;
    owner->*member = value;
    return true;
  }
  template <typename Owner>
  bool operator()(bool Owner::*member) const {
    Owner* owner = owner_of<Owner>(sys);
    if (owner == nullptr || member == nullptr) return false;
    owner->*member = value != 0.0;
    return true;
  }
  // This false is what sends write_choice on to the text of its row.
  bool operator()(std::string tarq_global_settings::* /*member*/) const { return false; }
};

}  // namespace

bool TARQ_write_setting_number(tarq_sys* sys, const SettingTarget& target, double value) {
  if (sys == nullptr) return false;
  return std::visit(NumberWriter{sys, value}, target);
}

bool TARQ_write_setting_text(tarq_sys* sys, const SettingTarget& target, std::string_view text) {
  const auto* member = std::get_if<std::string tarq_global_settings::*>(&target);
  if (sys == nullptr || member == nullptr || *member == nullptr || sys->settings == nullptr) return false;
  sys->settings.get()->*(*member) = std::string(text);
  return true;
}
