/*
 * Decides whether an attribute is hidden: an internal one at once, any other by looking for its
 * object type name and attribute name in a small fixed table.
 */
#include "api/hidden_attributes.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "api/tarq_lib_system.h"

namespace {

// Both names must match: the "type" row hides that attribute on a gate and on no other object
// type.
struct HiddenName {
  std::string_view object_type;
  std::string_view name;
};

// clang-format off
constexpr std::array<HiddenName, 7> kHiddenNames = {{
    {"reservoir",       "energy_value_converted"},
    {"reservoir",       "linearized_level"},
    {"generator",       "affinity_eq_flag"},
    {"gate",            "type"},
    {"reserve_group",   "group_id"},
    {"global_settings", "build_pq_curve_eff_order"},
    {"global_settings", "min_lp_info"},
}};
// clang-format on

}  // namespace

bool TARQ_attribute_is_hidden(const tarq_lib_system& lib, const AttributeDescriptor& attribute) {
  if (attribute.is_internal()) return true;
  const auto type = lib.GetObjectTypeName(attribute.object_type_index);
  // An object type the handle has no name for matches no row, so its attribute counts as visible.
  if (!type) return false;
  return std::ranges::any_of(kHiddenNames, [&](const HiddenName& hidden) {
    return hidden.object_type == *type && hidden.name == attribute.name;
  });
}
