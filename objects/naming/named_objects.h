// The system keeps the objects of each kind in a list of its own, found by
// exact name. Making one that is not there yet numbers it by its place in
// the list and files it with the library handle, so that the interface can
// reach it; it is filed before it joins the list, so that a refusal leaves
// the list as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"

template <typename T>
T* TARQ_find_named(const OwnedList<T>& list, std::string_view name) {
  for (const auto& object : list) {
    if (object->name == name) return object.get();
  }
  return nullptr;
}

// The object of that name, or a new one: `index` set to its place in the
// list (the kind's own member when it has another name) and `prepare`
// applied before it is filed.
template <typename T, typename Prepare = void (*)(T&)>
T* TARQ_find_or_create_named(
    tarq_sys& system, OwnedList<T>& list, std::string_view name, int T::*index = &T::index,
    Prepare prepare = [](T&) {}) {
  if (T* found = TARQ_find_named(list, name)) return found;
  auto object = std::make_unique<T>(std::string(name));
  (*object).*index = static_cast<int>(list.size());
  prepare(*object);
  if (system.lib_system != nullptr) system.lib_system->RegisterObject(object.get(), nullptr);
  list.push_back(std::move(object));
  return list.back().get();
}
