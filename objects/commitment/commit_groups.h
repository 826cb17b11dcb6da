// Commitment groups of a system: lookup and creation by name, and the
// partner link that makes two groups exclude each other.
#pragma once

#include <string_view>

class tarq_commit_group;
class tarq_sys;

// The group whose name equals the text (exact comparison), or null.
tarq_commit_group* TARQ_commit_group_find(const tarq_sys* system, std::string_view name);
// The group of that name; a new one (no members, partner or flag, index =
// the list length, registered with the system's handle when it has one,
// appended to the list) when there is none.
tarq_commit_group* TARQ_commit_group_create(tarq_sys* system, std::string_view name);

// Makes the two groups partners: the previous partner of each loses its
// partner, then each points at the other. A group is not its own partner:
// linking a group with itself changes nothing.
void TARQ_commit_group_link(tarq_commit_group& group, tarq_commit_group& partner);
