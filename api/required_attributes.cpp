/*
 * Collects the required attributes that objects still lack and turns them into warnings. The walk
 * puts each required attribute to is_missing, lets Pelton generators off the names in
 * kPeltonExempt, and keeps one MissingAttributes record for an object with gaps. The records are
 * printed only after the walk has ended, so they hold their own copies of the names.
 */
#include "api/required_attributes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/values/time_series.h"

namespace {

constexpr int kPeltonType = 8;
constexpr std::array<std::string_view, 4> kPeltonExempt = {"p_min", "p_max", "p_nom", "turb_eff_curves"};

struct MissingAttributes {
  std::string type_name;
  std::string object_name;
  std::string names;  // joined by ", "
};

// A generator modelled as a Pelton unit (type 8).
bool is_pelton_generator(tarq_lib_system& lib, size_t object_index, size_t object_type) {
  // An object type without an attribute named "type" cannot be a Pelton unit.
  const auto type_attribute = lib.FindAttributeTypeIndex(object_type, "type");
  if (!type_attribute) return false;
  // An empty answer compares unequal to 8, so an object whose type cannot be read is not exempted.
  return lib.GetIntValue(object_index, *type_attribute) == kPeltonType;
}

// Never given and still at its default, or a double set to NaN (stored as
// 1e40): a value the host has not given. A number given equal to its default
// (a level of 0 m) is given.
bool is_missing(tarq_lib_system& lib, size_t object_index, size_t attribute_index) {
  // The 1e40 test comes first because a double set to NaN through the handle counts as given and
  // would pass the test below.
  const auto value = lib.GetDoubleValue(object_index, attribute_index);
  if (value && *value == kValueNotGiven) return true;
  // IsScalarGiven knows int and double values only; for other data types the comparison with the
  // default decides alone.
  return !lib.IsScalarGiven(object_index, attribute_index) && lib.IsDefaultValue(object_index, attribute_index);
}

}  // namespace

int TARQ_check_required_attributes(tarq_lib_system* lib) {
  const auto attributes_by_type = lib->GetAttributesByObjectType();
  int result = 1;
  std::vector<MissingAttributes> missing;
  for (const auto& entry : lib->objects) {
    if (entry == nullptr) continue;
    const std::string& type_name = lib->object_types[entry->object_type]->name;
    const auto attributes = attributes_by_type.find(entry->object_type);
    if (attributes == attributes_by_type.end()) continue;
    const bool generator = type_name == "generator";
    std::string names;
    for (const AttributeDescriptor* attribute : attributes->second) {
      if (!attribute->required || !is_missing(*lib, entry->index, attribute->attribute_index)) continue;
      // The name is compared before is_pelton_generator, which has to search the attribute
      // registry.
      if (generator && std::ranges::find(kPeltonExempt, attribute->name) != kPeltonExempt.end() &&
          is_pelton_generator(*lib, entry->index, entry->object_type)) {
        continue;
      }
      // A generator of another type lacking p_min and p_max ends with "p_min, p_max".
      if (!names.empty()) names += ", ";
      names += attribute->name;
      result = 0;
    }
    if (!names.empty()) missing.push_back({type_name, entry->name, std::move(names)});
  }
  for (const MissingAttributes& object : missing) {
    TARQ_mess_print_mess(lib->core.get(), kMessageMissingAttributes, object.type_name.c_str(),
                         object.object_name.c_str(), object.names.c_str());
  }
  return result;
}
