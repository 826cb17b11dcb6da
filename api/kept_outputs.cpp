/*
 * Takes a snapshot of output attributes and writes it back on request. The constructor asks each
 * output attribute for its storage, a variant of typed places inside the object, and stores a deep
 * copy beside the object and attribute indices. restore() finds the places anew from those indices
 * and moves the values into them, so one snapshot serves one restore.
 */
#include "api/kept_outputs.h"

#include <type_traits>
#include <utility>

#include "api/tarq_lib_system.h"
#include "attributes/attribute_descriptor.h"
#include "attributes/attribute_storage.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"

namespace {

// A copy of the value held in the storage; an owned value that is absent is
// kept as absent. A series the object only points to is not its own.
template <typename Value>
Value copy_of(const AttributeStorage& storage) {
  return std::visit(
      [](const auto& place) -> Value {
        using Place = std::decay_t<decltype(place)>;
        if constexpr (std::is_same_v<Place, std::monostate> || std::is_same_v<Place, TimeSeries**>) {
          return std::monostate{};
        } else if constexpr (std::is_same_v<Place, EnumIntRef>) {
          return place.get();
        } else {
          using Held = std::remove_pointer_t<Place>;
          // Of the kept types only unique_ptr has an element_type. Its pointee is copied, and a
          // null pointer is kept as a null of the same type, so that put_back clears a curve or
          // series created since.
          if constexpr (requires { typename Held::element_type; }) {
            using Element = typename Held::element_type;
            return *place ? std::make_unique<Element>(**place) : Held{};
          } else {
            return *place;
          }
        }
      },
      storage);
}

// The value's type must match the place; otherwise, as with a value kept as monostate, the place
// stays as it is.
template <typename Value>
void put_back(const AttributeStorage& storage, Value& value) {
  std::visit(
      [&value](const auto& place) {
        using Place = std::decay_t<decltype(place)>;
        if constexpr (std::is_same_v<Place, std::monostate> || std::is_same_v<Place, TimeSeries**>) {
          return;
        } else if constexpr (std::is_same_v<Place, EnumIntRef>) {
          // Enumerations are kept as plain int and go back through set(), as they have no int
          // place to assign to.
          if (const int* kept = std::get_if<int>(&value)) place.set(*kept);
        } else {
          using Held = std::remove_pointer_t<Place>;
          if (Held* kept = std::get_if<Held>(&value)) *place = std::move(*kept);
        }
      },
      storage);
}

}  // namespace

KeptOutputs::KeptOutputs(tarq_lib_system& lib) : lib_(lib) {
  const auto by_type = lib.GetAttributesByObjectType();
  for (std::size_t o = 0; o < lib.objects.size(); ++o) {
    const ObjectEntry* entry = lib.objects[o].get();
    if (entry == nullptr || entry->object == nullptr) continue;
    const auto attributes = by_type.find(entry->object_type);
    if (attributes == by_type.end()) continue;
    for (const AttributeDescriptor* attribute : attributes->second) {
      if (attribute == nullptr || !attribute->is_output()) continue;
      const AttributeStorage storage = attribute->storage(*entry->object);
      if (std::holds_alternative<std::monostate>(storage)) continue;
      kept_.push_back({o, attribute->attribute_index, copy_of<Value>(storage)});
    }
  }
}

// Defined here because the header only forward-declares the curve and series classes, and
// destroying their unique_ptrs needs the full types.
KeptOutputs::~KeptOutputs() = default;

void KeptOutputs::restore() {
  for (Kept& kept : kept_) {
    // The object list may have become shorter since the copy, so each index is checked before use.
    const ObjectEntry* entry = kept.object < lib_.objects.size() ? lib_.objects[kept.object].get() : nullptr;
    if (entry == nullptr || entry->object == nullptr || kept.attribute >= lib_.attribute_types.size()) continue;
    put_back(lib_.attribute_types[kept.attribute]->storage(*entry->object), kept.value);
  }
}
