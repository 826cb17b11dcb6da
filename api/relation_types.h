// The handle's two relation registries: which relation kinds objects of each
// type take part in, and the category ("physical" or "logical") of each
// ordered pair of object types that may be related.
#pragma once

#include <string>

class tarq_lib_system;

// Registers one pair; a "logical" pair of two different types is also
// registered the other way round. A pair registered twice throws
// std::invalid_argument "Relation type is defined twice".
void TARQ_add_relation_type(tarq_lib_system* lib, const std::string& from_type, const std::string& to_type,
                            const std::string& category, bool reversed);
// The 50 pairs (70 entries with the reverse logical ones). Called once by
// the handle's constructor.
void TARQ_register_relation_types(tarq_lib_system* lib);
// Fills the relation kinds of the 40 object types (emptied first).
void TARQ_register_relation_kinds(tarq_lib_system* lib);
