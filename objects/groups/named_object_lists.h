// The named object lists of a model: appended in creation order and kept at
// their positions (only the last ones are ever dropped), found by name, the
// built-in list "Universal" of all plants and the single-object lists that a
// restriction read from one object's own data gets under that object's name.
#pragma once

#include <string_view>
#include <vector>

class tarq_sys;
struct NamedObjectList;
struct ObjectRecord;

// The name and type code of the built-in list of all plants.
inline constexpr std::string_view kUniversalListName = "Universal";
inline constexpr int kUniversalListTypeCode = 23;

int TARQ_object_lists_count(const tarq_sys* sys);
// Appends n empty lists; returns the new count.
int TARQ_object_lists_grow(tarq_sys* sys, int n);
// Removes the last n lists (all of them when n exceeds the count).
void TARQ_object_lists_drop_last(tarq_sys* sys, int n);
// The list at a 0-based index; null outside [0, count).
NamedObjectList* TARQ_object_list_at(tarq_sys* sys, int index);
// The 1-based number of the first list of that exact name; -1 when none.
int TARQ_object_list_number(const tarq_sys* sys, std::string_view name);
// Appends a list of the members under the name (type code 0, as a list read
// from an object-list section); returns its 0-based index.
int TARQ_object_list_add(tarq_sys* sys, std::vector<ObjectRecord*> members, std::string_view name);
// Appends "Universal" with the plants of this moment in table order; returns
// the new count.
int TARQ_add_universal_object_list(tarq_sys* sys);
// The 0-based index of the list named as the object; one is appended with the
// object as its only member when there is none.
int TARQ_object_list_for_object(tarq_sys* sys, ObjectRecord* object);
// Removes every list (before a new model is read).
int TARQ_object_lists_free(tarq_sys* sys);
