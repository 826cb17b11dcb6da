// What the handle answers about attributes beyond their values: the default
// as text and whether a value still equals it, which attributes an object
// type has, and which attributes carry the state at the end of the horizon.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <climits>
#include <cmath>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"

namespace {

// Attributes whose series hold the state at the end of the last step as well.
constexpr std::array<std::string_view, 14> kEndStateNames = {
    "sim_storage", "sim_head", "storage", "head", "water_value_global_result", "water_value_local_result",
    "energy_value_local_result", "schedule", "schedule_flag", "linearized_level", "energy", "mip_length",
    "upper_slack", "lower_slack"};

// The expected int of a default text: an optional '-' and digits, reading up
// to the first other character. Empty when no digit is read or the number
// does not fit 32 bits.
std::optional<int> default_int(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) ++i;
  long long value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// The expected double of a default text, read up to the first character
// that does not belong to the number with a '.' for the decimal point
// whatever the process's locale; 0 when no number is read, empty when it
// lies out of range.
std::optional<double> default_double(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string_view::npos) return 0.0;
  text.remove_prefix(first);
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::nullopt;
  return error == std::errc() ? value : 0.0;
}

}  // namespace

bool tarq_lib_system::IsDefaultValue(size_t object_index, size_t attribute_index) {
  if (object_index >= objects.size() || attribute_index >= attribute_types.size() ||
      attribute_types[attribute_index] == nullptr) {
    return false;
  }
  const std::string_view default_text = attribute_types[attribute_index]->default_value;
  if (AttributeHasDataType(attribute_index, "int")) {
    const auto expected = default_int(default_text);
    if (!expected) return true;
    const auto value = GetIntValue(object_index, attribute_index);
    return !value || *value == *expected;
  }
  if (AttributeHasDataType(attribute_index, "double")) {
    const auto expected = default_double(default_text);
    if (!expected) return true;
    const auto value = GetDoubleValue(object_index, attribute_index);
    // A value not given (NaN, or the not-given mark) is what an attribute
    // without a default number holds until one is given: the writers of the
    // model leave it out rather than write a NaN.
    if (value && default_text.empty() && (std::isnan(*value) || !is_given(*value))) return true;
    return !value || *value == *expected;
  }
  if (AttributeHasDataType(attribute_index, "string")) {
    const auto value = GetStringValue(object_index, attribute_index);
    return !value || *value == default_text;
  }
  if (AttributeHasDataType(attribute_index, "int_array")) {
    const auto value = GetIntArrayValue(object_index, attribute_index);
    return !value || value->empty();
  }
  if (AttributeHasDataType(attribute_index, "double_array")) {
    const auto value = GetDoubleArrayValue(object_index, attribute_index);
    return !value || value->empty();
  }
  if (AttributeHasDataType(attribute_index, "string_array")) {
    const auto value = GetStringArrayValue(object_index, attribute_index);
    return !value || value->empty();
  }
  // Curves, tables and series: default while nothing is held. Values kept
  // outside the object have no storage here and never count as default.
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  return std::visit(
      [](const auto& slot) -> bool {
        using Slot = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<Slot, std::monostate> || std::is_same_v<Slot, EnumIntRef>) {
          return false;
        } else if constexpr (std::is_same_v<Slot, TimeSeries**>) {
          return *slot == nullptr;
        } else if constexpr (requires { slot->get(); }) {
          return *slot == nullptr;
        } else {
          return false;
        }
      },
      storage);
}

std::vector<size_t> tarq_lib_system::GetAttributeIndices(size_t object_type, bool input_only,
                                                         bool output_only) const {
  std::vector<size_t> indices;
  indices.reserve(attribute_types.size());
  for (const auto& attribute : attribute_types) {
    if (attribute == nullptr || attribute->object_type_index != object_type) continue;
    if (input_only && !attribute->is_input()) continue;
    if (output_only && !attribute->is_output()) continue;
    indices.push_back(attribute->attribute_index);
  }
  return indices;
}

std::vector<size_t> tarq_lib_system::GetOutputAttributesOfDataType(std::string_view type_name,
                                                                   std::string_view data_type) const {
  std::vector<size_t> indices;
  const auto type = FindObjectTypeIndex(type_name);
  if (!type) return indices;
  for (const size_t index : GetAttributeIndices(*type, false, true)) {
    if (AttributeHasDataType(index, data_type)) indices.push_back(index);
  }
  return indices;
}

bool tarq_lib_system::IsEndStateAttribute(size_t attribute_index) const {
  if (attribute_index >= attribute_types.size() || attribute_types[attribute_index] == nullptr) return false;
  const std::string& name = attribute_types[attribute_index]->name;
  return std::ranges::find(kEndStateNames, name) != kEndStateNames.end();
}

std::string tarq_lib_system::GetAttributeName(size_t attribute_index) const {
  if (attribute_index >= attribute_types.size() || attribute_types[attribute_index] == nullptr) return "";
  return attribute_types[attribute_index]->name;
}

std::unordered_map<size_t, std::vector<const AttributeDescriptor*>> tarq_lib_system::GetAttributesByObjectType()
    const {
  std::unordered_map<size_t, std::vector<const AttributeDescriptor*>> by_type;
  for (const auto& type : object_types) by_type[type->id];
  for (const auto& attribute : attribute_types) {
    if (attribute != nullptr) by_type[attribute->object_type_index].push_back(attribute.get());
  }
  return by_type;
}
