// Attribute lines inside the section form ("save case"). Every keyword line
// whose data code names an input attribute is read by the attribute-line
// reader before any section reader, so the section form carries in that
// layout what no section holds: the values of the objects whose sections
// carry only part of them, the objects of the types that have no section,
// and the connections the record links do not show.
#pragma once

#include <cstdio>
#include <set>
#include <span>
#include <string_view>
#include <utility>

class CoreObject;
class tarq_sys;
struct ObjectEntry;

// The pairs of objects joined by a CONNECT line written so far, each pair
// smaller pointer first: a relation is written once, whichever way round.
using WrittenConnections = std::set<std::pair<const CoreObject*, const CoreObject*>>;
void TARQ_note_connection(WrittenConnections& written, const CoreObject* from, const CoreObject* to);

// The attribute lines of the object's input values that differ from their
// defaults.
void TARQ_write_attribute_lines(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry);

// The same for the named attributes only: the values an object's sections
// do not carry.
void TARQ_write_attribute_lines(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry,
                                std::span<const std::string_view> names);
// The entry of an object; null for one the handle does not know.
const ObjectEntry* TARQ_entry_of(tarq_sys* sys, const CoreObject* object);

// After an object's sections in the list form: the attribute lines of the
// values that its type's sections do not carry (a gate's linear relation, a
// plant's ramping limits, a reservoir's level limits and ramping limits).
void TARQ_write_values_beside_sections(tarq_sys* sys, std::FILE* file, const CoreObject* object);

// Whether the section form writes the objects of the type by sections of
// their own.
bool TARQ_type_has_sections(std::string_view type_name);

// The object's declaration and its attribute lines.
void TARQ_write_declared_object(tarq_sys* sys, std::FILE* file, const ObjectEntry& entry);

// Each object of the types without sections of their own: its declaration
// and its attribute lines. The scenarios are left to
// TARQ_write_scenario_objects.
void TARQ_write_declared_objects(tarq_sys* sys, std::FILE* file);

// The scenarios of a model of several, declared with their attribute lines:
// written before any other object, since every series that differs per
// scenario names its scenario.
void TARQ_write_scenario_objects(tarq_sys* sys, std::FILE* file);

// After every object has been written: the attribute lines of the values
// of each object whose type has sections, which carry values the sections
// hold in part (series that differ per scenario, of which a section holds
// the first row), round or leave out.
void TARQ_write_attribute_lines_of_sectioned_objects(tarq_sys* sys, std::FILE* file);

// The CONNECT lines of the relations not yet written, leaving out those the
// sections make as they are read (a plant's units, a generator's needle
// combinations).
void TARQ_write_remaining_connections(tarq_sys* sys, std::FILE* file, const WrittenConnections& written);
