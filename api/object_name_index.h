// Finds the registered objects of the interface handle by object type and
// name without scanning the list: adding n objects checks each name against
// the others, which a scan makes quadratic (100,000 objects took minutes).
//
// The index holds, for each object type, the position of the first entry of
// each name, so it gives the same answer as a scan in list order. The handle
// tells it of every entry it files and of every shortening of the list; a
// list changed behind its back is noticed by its length and indexed again.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/object_entry.h"

class ObjectNameIndex {
 public:
  using ObjectList = std::vector<std::unique_ptr<ObjectEntry>>;

  // The position of the first entry of the type with the name.
  std::optional<size_t> Find(const ObjectList& objects, size_t object_type, std::string_view name);
  // The entry at the end of the list has just been filed.
  void Filed(const ObjectList& objects) noexcept;
  // The list was shortened or emptied. Filing and indexing never fail: an
  // index without the memory to grow is dropped, and lookups scan the list
  // until a later one can index it again.
  void Rebuild(const ObjectList& objects) noexcept;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using NamePositions = std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>;

  void Add(const ObjectEntry& entry);
  void Forget() noexcept;
  static std::optional<size_t> Scan(const ObjectList& objects, size_t object_type, std::string_view name);

  std::vector<NamePositions> by_type_;  // indexed by object type id
  size_t indexed_ = 0;                  // entries of the list the index covers
};
