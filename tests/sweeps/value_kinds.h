// The input attributes of the library's catalogue by the kind of value they
// carry, as their units (and, for costs and counts, their names) tell it:
// an efficiency, a loss, a cost, a volume, a level, a flow, a time, a count.
// The bad-values sweep draws one attribute of each kind for a model and
// gives it a value outside what that kind can physically be.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sweeps {

enum class ValueKind { kEfficiency, kLoss, kCost, kVolume, kLevel, kFlow, kTime, kCount };

inline constexpr ValueKind kValueKinds[] = {ValueKind::kEfficiency, ValueKind::kLoss,  ValueKind::kCost,
                                            ValueKind::kVolume,     ValueKind::kLevel, ValueKind::kFlow,
                                            ValueKind::kTime,       ValueKind::kCount};

// "efficiency", "loss", "cost", "volume", "level", "flow", "time", "count".
const char* value_kind_name(ValueKind kind);

// Where the kind's numbers stand in a value: the value itself (a number, a
// list, a series, a table), or the x or y values of its curves.
enum class ValueAxis { kValue, kX, kY };

struct KindedAttribute {
  std::string type;
  std::string name;
  std::string data_type;  // "double", "int", "txy", "xy", "xy_array", "xyt", "double_array", "sy"
  ValueKind kind;
  ValueAxis axis;
};

// The kind of an input attribute from its data type, units and name; none
// for an attribute of no kind (a flag, a text, a price, a power ...).
std::optional<KindedAttribute> kinded_attribute(const std::string& type, const std::string& name,
                                                const std::string& data_type, int x_unit, int y_unit);

// Every input attribute of the catalogue that has a kind, read once from a
// handle of the library.
const std::vector<KindedAttribute>& kinded_input_attributes();

}  // namespace sweeps
