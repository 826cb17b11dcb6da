/*
 * Sorts the library's input attributes into kinds of value, by unit code first and by name where
 * the unit leaves a choice. kinded_input_attributes opens a library handle, walks its catalogue
 * and passes each input's type, name, data type and units to kinded_attribute. That sends curves
 * to curve_kind, which also picks the axis, and numbers to value_kind. An attribute that no rule
 * fits drops out of the list. The list is built at the first call and kept for later ones.
 */
#include "tests/sweeps/value_kinds.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "attributes/attribute_descriptor.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"

namespace sweeps {
// Named, not anonymous: the sweep program is compiled as one unit.
namespace value_kind_rules {

// A cost unit left out of this list would not give a cost: the later rules would see it, and a
// curve could then be kinded by its x unit instead.
bool is_cost_unit(int unit_code) {
  for (int cost : {unit::NOK, unit::NOK_MWH, unit::NOK_MM3, unit::NOK_METER, unit::NOK_H_M3S, unit::NOK_MM3H,
                   unit::NOK_MW, unit::NOK_M3S, unit::NOK_METER_HOUR}) {
    if (unit_code == cost) return true;
  }
  return false;
}

bool holds(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// A cost that prices breaking a limit, starting or stopping, or changing a
// reserve: none of them can be below 0. (Prices and fuel costs can.)
bool is_penalty_name(std::string_view name) {
  // The parts match anywhere in the name: fcr_d_penalty_cost passes, fuel_cost does not.
  return holds(name, "penalty") || holds(name, "startcost") || holds(name, "stopcost") ||
         holds(name, "tactical_cost") || holds(name, "ramping_cost");
}

// A whole number counting segments or points.
bool is_count_name(std::string_view name) {
  return name.starts_with("n_") || name.starts_with("num_") || name.ends_with("_segments") ||
         name.ends_with("_points") || name.starts_with("n_mip_seg");
}

bool is_curve(std::string_view data_type) { return data_type == "xy" || data_type == "xy_array" || data_type == "xyt"; }

// The first rule that fits decides, so their order matters: a curve with PERCENT over M3S is an
// efficiency on y, not a flow on x.
std::optional<std::pair<ValueKind, ValueAxis>> curve_kind(std::string_view name, int x_unit, int y_unit) {
  if (y_unit == unit::PERCENT) return std::pair{ValueKind::kEfficiency, ValueAxis::kY};
  // Must come before the units below, where a loss in METER would be taken for a level.
  if (y_unit == unit::S2_M5 || (holds(name, "loss") && y_unit == unit::METER)) {
    return std::pair{ValueKind::kLoss, ValueAxis::kY};
  }
  // A cost curve without a penalty name goes on to the x rules: a price over M3S becomes a flow on
  // x.
  if (is_cost_unit(y_unit) && is_penalty_name(name)) return std::pair{ValueKind::kCost, ValueAxis::kY};
  if (x_unit == unit::MINUTE) return std::pair{ValueKind::kTime, ValueAxis::kX};
  // Each unit is tried on y and then x before the next unit. METER over MM3 gives a volume on x,
  // and M3S over METER a level on x.
  for (const auto& [unit_code, kind] : {std::pair{unit::MM3, ValueKind::kVolume}, std::pair{unit::METER, ValueKind::kLevel},
                                        std::pair{unit::M3S, ValueKind::kFlow}}) {
    if (y_unit == unit_code) return std::pair{kind, ValueAxis::kY};
    if (x_unit == unit_code) return std::pair{kind, ValueAxis::kX};
  }
  return std::nullopt;
}

std::optional<ValueKind> value_kind(std::string_view name, std::string_view data_type, int unit_code) {
  if (unit_code == unit::PERCENT) return ValueKind::kEfficiency;
  if (unit_code == unit::S2_M5) return ValueKind::kLoss;
  // Unlike a curve, a price has no second axis to fall back on, so it ends here without a kind.
  if (is_cost_unit(unit_code)) return is_penalty_name(name) ? std::optional(ValueKind::kCost) : std::nullopt;
  if (unit_code == unit::MINUTE || unit_code == unit::SECOND) return ValueKind::kTime;
  if (unit_code == unit::MM3) return ValueKind::kVolume;
  if (unit_code == unit::METER) return ValueKind::kLevel;
  if (unit_code == unit::M3S) return ValueKind::kFlow;
  // Tested last, since a count is known by its name and not by its unit.
  if ((data_type == "int" || data_type == "txy") && is_count_name(name)) return ValueKind::kCount;
  return std::nullopt;
}

}  // namespace value_kind_rules

const char* value_kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::kEfficiency: return "efficiency";
    case ValueKind::kLoss: return "loss";
    case ValueKind::kCost: return "cost";
    case ValueKind::kVolume: return "volume";
    case ValueKind::kLevel: return "level";
    case ValueKind::kFlow: return "flow";
    case ValueKind::kTime: return "time";
    case ValueKind::kCount: return "count";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

std::optional<KindedAttribute> kinded_attribute(const std::string& type, const std::string& name,
                                                const std::string& data_type, int x_unit, int y_unit) {
  using namespace value_kind_rules;
  if (is_curve(data_type)) {
    const auto kind = curve_kind(name, x_unit, y_unit);
    if (!kind) return std::nullopt;
    return KindedAttribute{type, name, data_type, kind->first, kind->second};
  }
  const bool numbers = data_type == "double" || data_type == "int" || data_type == "txy" ||
                       data_type == "double_array" || data_type == "sy";
  if (!numbers) return std::nullopt;
  // For anything but a curve the y unit is the unit of the number itself; x_unit plays no part.
  const auto kind = value_kind(name, data_type, y_unit);
  if (!kind) return std::nullopt;
  return KindedAttribute{type, name, data_type, *kind, ValueAxis::kValue};
}

const std::vector<KindedAttribute>& kinded_input_attributes() {
  static const std::vector<KindedAttribute> attributes = [] {
    std::vector<KindedAttribute> found;
    TarqSystem* lib = TarqInit(false, true);
    for (const auto& attribute : lib->attribute_types) {
      if (attribute == nullptr || !attribute->is_input()) continue;
      const std::string type = lib->GetObjectTypeName(attribute->object_type_index).value_or("");
      const std::string data_type(lib->GetAttributeDataTypeName(attribute->attribute_index).value_or(""));
      if (auto kinded = kinded_attribute(type, attribute->name, data_type, attribute->x_unit, attribute->y_unit)) {
        found.push_back(*kinded);
      }
    }
    // The entries hold their own strings, so the list outlives the handle.
    TarqFree(lib);
    return found;
  }();
  return attributes;
}

}  // namespace sweeps
