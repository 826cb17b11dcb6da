// Connecting objects: making a relation (legality test, duplicate check) and
// the CONNECT entry of the model text, which makes a relation and applies it
// either through the object records' kind rules or through the objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CoreObject;
class ObjectRelation;
class tarq_sys;

// Makes a relation of `kind` from `from` to `to` and appends it to the system
// object's relation list; returns it (owned by the list) or null. A
// self-connection or a pair that neither legal-connections table allows
// prints message 3536; a second relation between the same two objects, of
// any kind, prints message 3336 unless `quiet`. An association is the same
// in either direction; a water path back the other way (a plant discharging
// into the reservoir it takes from) is a connection of its own.
ObjectRelation* connect_objects(tarq_sys* sys, CoreObject* from, CoreObject* to, int32_t kind,
                                bool quiet);

// The CONNECT entry. `text` is two words joined by '/' (RESERVOIR/PLANT,
// PLANT/GENERATOR, RESERVOIR/SPILL, ...): object-kind words, or a special-gate
// word ("Spill", "Bypass") as to word for a spill or bypass gate. The objects
// are found by the lower-cased words as type names. Relations with an object
// without a legacy kind (or a generator or pump) are applied through
// ObjectRelation::apply_record_links, the others through the kind rules.
// The same connection made already (a model read in again over itself)
// changes nothing: warning 3336, and 2 is returned.
// Sets both counters to 0; returns 0 when connected, 5 for a refusal counted
// in `not_found` (a relation that could not be applied also prints message
// 1237), or the status of the kind rules, which count in both.
int TARQ_connect_by_keywords(tarq_sys* sys, std::string_view text, std::string_view from_name,
                             std::string_view to_name, int& not_found, int& refused);

// Why a CONNECT entry with these words returned 5, for the message that
// reports it: a data code without '/', an object that is not there, or a
// relation that connect_objects or the objects refused (those print their
// own message as well).
std::string TARQ_connect_refusal_reason(tarq_sys* sys, std::string_view text, std::string_view from_name,
                                        std::string_view to_name);
