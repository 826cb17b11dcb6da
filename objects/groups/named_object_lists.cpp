/*
 * Keeps a model's named lists of objects in one vector on the system, where a list's position
 * serves as its identity. Lists are appended at the end and removed from the end or all at once,
 * so the positions of the remaining lists stay valid. Some functions return 0-based indexes and
 * others 1-based numbers or the new count, so a caller has to know which of them it holds.
 */
#include "objects/groups/named_object_lists.h"

#include <algorithm>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/groups/named_object_list.h"
#include "records/object_ranges.h"

int TARQ_object_lists_count(const tarq_sys* sys) { return static_cast<int>(sys->named_object_lists.size()); }

int TARQ_object_lists_grow(tarq_sys* sys, int n) {
  for (int i = 0; i < n; ++i) sys->named_object_lists.push_back(std::make_unique<NamedObjectList>());
  return TARQ_object_lists_count(sys);
}

void TARQ_object_lists_drop_last(tarq_sys* sys, int n) {
  // Both clamps matter: with 5 lists, n = 2 keeps 3, n = 9 keeps 0 and a negative n keeps all 5.
  const int kept = std::max(0, TARQ_object_lists_count(sys) - std::max(0, n));
  sys->named_object_lists.resize(static_cast<std::size_t>(kept));
}

NamedObjectList* TARQ_object_list_at(tarq_sys* sys, int index) {
  if (index < 0 || index >= TARQ_object_lists_count(sys)) return nullptr;
  return sys->named_object_lists[static_cast<std::size_t>(index)].get();
}

int TARQ_object_list_number(const tarq_sys* sys, std::string_view name) {
  const auto& lists = sys->named_object_lists;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i]->name == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

int TARQ_object_list_add(tarq_sys* sys, std::vector<ObjectRecord*> members, std::string_view name) {
  auto list = std::make_unique<NamedObjectList>();
  // The count has to be taken before the move, after which the parameter's contents can no longer
  // be relied on.
  list->member_count = static_cast<int>(members.size());
  list->members = std::move(members);
  list->name = name;
  sys->named_object_lists.push_back(std::move(list));
  return TARQ_object_lists_count(sys) - 1;
}

int TARQ_add_universal_object_list(tarq_sys* sys) {
  auto list = std::make_unique<NamedObjectList>();
  list->name = kUniversalListName;
  list->type_code = kUniversalListTypeCode;
  for (ObjectRecord* plant : plant_records(sys)) list->members.push_back(plant);
  list->member_count = static_cast<int>(list->members.size());
  sys->named_object_lists.push_back(std::move(list));
  // The new count is also the 1-based position of the list just appended.
  return TARQ_object_lists_count(sys);
}

int TARQ_object_list_for_object(tarq_sys* sys, ObjectRecord* object) {
  const int number = TARQ_object_list_number(sys, object->name);
  // Turns the 1-based number into an index, so number 3 gives 2. A list already bearing the
  // object's name is reused as it stands, whatever its members.
  if (number > 0) return number - 1;
  auto list = std::make_unique<NamedObjectList>();
  list->name = object->name;
  list->type_code = object->kind;
  list->members.push_back(object);
  sys->named_object_lists.push_back(std::move(list));
  return TARQ_object_lists_count(sys) - 1;
}

int TARQ_object_lists_free(tarq_sys* sys) {
  sys->named_object_lists.clear();
  return 0;
}
