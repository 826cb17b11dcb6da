/*
 * Maps a gate type number to the settings members that hold its capacity, segment count and cost,
 * through a table of member pointers. The setter and the getters start from the same range-checked
 * lookup, which gives null for an unknown type. The setter also accepts a missing system or
 * missing settings; the getters need the settings to exist once the type is found.
 */
#include "core/settings/gate_type_settings.h"

#include <iterator>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"

namespace {

using S = tarq_global_settings;

// The settings of each gate type; a spill gate has no segments and no
// segment cost.
struct GateTypeSettings {
  double S::*capacity;
  int S::*segments;
  double S::*cost;
};

// The row position is the gate type number, so the order of the rows must not change.
constexpr GateTypeSettings kGateTypes[] = {
    {&S::gate_maxcap, &S::gate_segments, &S::gate_cost},
    {&S::overflow_maxcap, nullptr, nullptr},
    {&S::bypass_maxcap, &S::bypass_segments, &S::bypass_cost},
};

const GateTypeSettings* type_settings(int gate_type) {
  if (gate_type < 0 || gate_type >= static_cast<int>(std::size(kGateTypes))) return nullptr;
  return &kGateTypes[gate_type];
}

}  // namespace

double TARQ_set_gate_capacity(tarq_sys* sys, int gate_type, double value) {
  const GateTypeSettings* type = type_settings(gate_type);
  if (sys == nullptr || sys->settings == nullptr || type == nullptr) return value;
  (*sys->settings).*(type->capacity) = value;
  return value;
}

double TARQ_gate_type_capacity(const tarq_sys& sys, int gate_type) {
  const GateTypeSettings* type = type_settings(gate_type);
  return type != nullptr ? (*sys.settings).*(type->capacity) : 0.0;
}

int TARQ_gate_type_segments(const tarq_sys& sys, int gate_type) {
  const GateTypeSettings* type = type_settings(gate_type);
  // Type 1 has a row but a null member pointer, which must be tested before it is applied.
  return type != nullptr && type->segments != nullptr ? (*sys.settings).*(type->segments) : 0;
}

double TARQ_gate_type_cost(const tarq_sys& sys, int gate_type) {
  const GateTypeSettings* type = type_settings(gate_type);
  return type != nullptr && type->cost != nullptr ? (*sys.settings).*(type->cost) : 0.0;
}
