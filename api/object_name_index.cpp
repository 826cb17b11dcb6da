/*
 * Answers lookups from one hash map per object type, valid only while the count of indexed entries
 * equals the list's length. A lookup that finds the two different rebuilds the maps first, and
 * scans the list when memory ran out. Filing normally adds just the new entry.
 */
#include "api/object_name_index.h"

#include <new>

namespace {

// Adding one wraps this to 0, so after Forget even a list of one entry goes to Rebuild in Filed.
constexpr size_t kNotIndexed = static_cast<size_t>(-1);

}  // namespace

std::optional<size_t> ObjectNameIndex::Find(const ObjectList& objects, size_t object_type, std::string_view name) {
  if (indexed_ != objects.size()) Rebuild(objects);
  if (indexed_ != objects.size()) return Scan(objects, object_type, name);
  if (object_type >= by_type_.size()) return std::nullopt;
  const NamePositions& names = by_type_[object_type];
  const auto found = names.find(name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

void ObjectNameIndex::Filed(const ObjectList& objects) noexcept {
  // With 4 entries indexed, a list of 5 needs only its last entry added.
  if (indexed_ + 1 != objects.size()) {
    Rebuild(objects);
    return;
  }
  try {
    Add(*objects.back());
    indexed_ = objects.size();
  } catch (const std::bad_alloc&) {
    Forget();
  }
}

void ObjectNameIndex::Rebuild(const ObjectList& objects) noexcept {
  try {
    by_type_.clear();
    for (const auto& entry : objects) Add(*entry);
    indexed_ = objects.size();
  } catch (const std::bad_alloc&) {
    Forget();
  }
}

void ObjectNameIndex::Add(const ObjectEntry& entry) {
  // A first entry of type 7 makes 8 maps, the lower ones empty.
  if (entry.object_type >= by_type_.size()) by_type_.resize(entry.object_type + 1);
  // An existing name keeps its first position, as a scan in list order finds it.
  by_type_[entry.object_type].try_emplace(entry.name, entry.index);
}

void ObjectNameIndex::Forget() noexcept {
  by_type_.clear();
  indexed_ = kNotIndexed;
}

std::optional<size_t> ObjectNameIndex::Scan(const ObjectList& objects, size_t object_type, std::string_view name) {
  for (const auto& entry : objects) {
    if (entry->object_type == object_type && entry->name == name) return entry->index;
  }
  return std::nullopt;
}
