// The attribute catalogue as data: each object type's attributes are one
// constexpr table of AttributeRow, one row per attribute in registration
// order, registered by one loop (TARQ_register_attribute_block). A row names
// where the value lives through a ValueSlot built from a member pointer (or
// from a small function for values that are not plain members), so the
// member's type fixes the data type the row must state; the tables are
// checked for that, and for the naming invariants, at compile time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "attributes/attribute_descriptor.h"
#include "core/core_object.h"

class XY;
class XYN;
class XYT;
class SY;
class TimeSeries;
struct TypeRegistries;

namespace catalogue {

// Kinds as the rows write them.
inline constexpr int32_t INTERNAL = ATTRIBUTE_INTERNAL;
inline constexpr int32_t INPUT = ATTRIBUTE_INPUT;
inline constexpr int32_t OUTPUT = ATTRIBUTE_OUTPUT;

// The version of the first release of the interface.
inline constexpr std::string_view FIRST_RELEASE = "13.0.0.a";

namespace detail {

template <typename>
inline constexpr bool kUnsupportedMember = false;

// The data type whose values a member of type Field holds.
template <typename Field>
constexpr std::string_view data_type_of() {
  if constexpr (std::is_same_v<Field, int> || std::is_enum_v<Field>) {
    return "int";
  } else if constexpr (std::is_same_v<Field, double>) {
    return "double";
  } else if constexpr (std::is_same_v<Field, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<Field, std::vector<int>>) {
    return "int_array";
  } else if constexpr (std::is_same_v<Field, std::vector<double>>) {
    return "double_array";
  } else if constexpr (std::is_same_v<Field, std::vector<std::string>>) {
    return "string_array";
  } else if constexpr (std::is_same_v<Field, std::unique_ptr<XY>>) {
    return "xy";
  } else if constexpr (std::is_same_v<Field, std::unique_ptr<XYN>>) {
    return "xy_array";
  } else if constexpr (std::is_same_v<Field, std::unique_ptr<SY>>) {
    return "sy";
  } else if constexpr (std::is_same_v<Field, std::unique_ptr<XYT>>) {
    return "xyt";
  } else if constexpr (std::is_same_v<Field, std::unique_ptr<TimeSeries>> || std::is_same_v<Field, TimeSeries*>) {
    return "txy";
  } else {
    static_assert(kUnsupportedMember<Field>, "no data type holds a member of this type");
  }
}

template <typename>
struct MemberTraits;
template <typename Object, typename Field>
struct MemberTraits<Field Object::*> {
  using object = Object;
  using field = Field;
};

template <typename>
struct ReachTraits;
template <typename Object, typename Field>
struct ReachTraits<Field* (*)(Object&)> {
  using object = Object;
  using field = Field;
};

template <typename Field>
AttributeStorage as_storage(Field* field) {
  if constexpr (std::is_enum_v<Field>) {
    return EnumIntRef::of(field);
  } else {
    return field;
  }
}

template <auto Member>
AttributeStorage reach_member(CoreObject& object) {
  using Traits = MemberTraits<decltype(Member)>;
  return as_storage(&(static_cast<typename Traits::object&>(object).*Member));
}

template <auto Reach>
AttributeStorage reach_through(CoreObject& object) {
  using Traits = ReachTraits<decltype(Reach)>;
  return as_storage(Reach(static_cast<typename Traits::object&>(object)));
}

template <auto Member>
std::unique_ptr<TimeSeries>* reach_flag(CoreObject& object) {
  using Traits = MemberTraits<decltype(Member)>;
  return &(static_cast<typename Traits::object&>(object).*Member);
}

}  // namespace detail

// Where an attribute's value lives.
struct ValueSlot {
  std::string_view data_type;              // the data type its storage holds
  AttributeStorage (*reach)(CoreObject&);  // null: no accessor at all
  bool via_accessor;                       // registered through the accessor variant
};

// Where an attribute's companion flag series lives; reach is null for none.
struct FlagSlot {
  std::unique_ptr<TimeSeries>* (*reach)(CoreObject&);
  // Said separately so the compile-time table check never compares function
  // addresses, which sanitizer builds do not treat as constants.
  bool present;
};

// A data member of the object class: member<&tarq_reservoir::max_vol>().
template <auto Member>
constexpr ValueSlot member() {
  using Traits = detail::MemberTraits<decltype(Member)>;
  static_assert(std::is_base_of_v<CoreObject, typename Traits::object>, "attributes belong to CoreObject classes");
  return {detail::data_type_of<typename Traits::field>(), &detail::reach_member<Member>, false};
}

// A storage place that is not a plain member (an array entry, a separate
// block), reached by a function Field* (Object&); registered through the
// accessor variant.
template <auto Reach>
constexpr ValueSlot element() {
  using Traits = detail::ReachTraits<decltype(Reach)>;
  static_assert(std::is_base_of_v<CoreObject, typename Traits::object>, "attributes belong to CoreObject classes");
  return {detail::data_type_of<std::remove_cv_t<typename Traits::field>>(), &detail::reach_through<Reach>, true};
}

// A value that the typed storage access routes itself: registered through
// the accessor variant with no accessor.
constexpr ValueSlot no_accessor(std::string_view data_type) { return {data_type, nullptr, true}; }

// The companion flag series member: flag<&tarq_reservoir::inflow_flag>().
template <auto Member>
constexpr FlagSlot flag() {
  using Traits = detail::MemberTraits<decltype(Member)>;
  static_assert(std::is_same_v<typename Traits::field, std::unique_ptr<TimeSeries>>, "flag series are owned series");
  return {&detail::reach_flag<Member>, true};
}
inline constexpr FlagSlot NO_FLAG{nullptr, false};

// One attribute of an object type. Texts are never null; "" is none.
struct AttributeRow {
  const char* data_type;
  const char* name;
  const char* second_name;
  int32_t x_unit;
  int32_t y_unit;
  int32_t kind;
  std::string_view version_added;
  const char* default_text;
  bool required;
  ValueSlot value;
  FlagSlot flag;
  const char* description;
};

// Compile-time checks of a table: each row's data type is the one its
// storage holds; only series have flags and accessor rows have none; names
// are unique within the table and none equals the second name of an earlier
// row, so every attribute is found by its own name.
constexpr bool rows_are_consistent(std::span<const AttributeRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const AttributeRow& row = rows[i];
    const std::string_view name(row.name);
    if (name.empty() || std::string_view(row.data_type) != row.value.data_type) return false;
    if (row.flag.present && (row.value.via_accessor || row.value.data_type != "txy")) return false;
    for (size_t j = 0; j < i; ++j) {
      if (name == rows[j].name || name == rows[j].second_name) return false;
    }
  }
  return true;
}

// The display name of a catalogue attribute: its name in words with a
// capital ("max_vol" gives "Max vol"); internal attributes have none.
std::string display_name(const AttributeRow& row);

// Registers the rows, in order, as attributes of the object type, each
// passing the given legacy kind code. Exceptions of a registration pass
// through; the rows registered before it stay.
void TARQ_register_attribute_block(TypeRegistries* lib, const char* object_type, int32_t legacy_kind_code,
                                   std::span<const AttributeRow> rows);

}  // namespace catalogue
