// Links between object records: the plain link used by the object classes'
// connect operations, the rule table that links two records named by kind
// code and name (deciding by the pair of kinds which slot each side uses),
// and the removal of a link.
//
// Slot conventions the rules keep:
// - a reservoir's output slot 0 holds its first ordinary outlet (plant,
//   junction, junction gate, tunnel or a creek intake's junction); slots 1 and
//   2 its spill gates; slots 3 and up its bypass gates and further outlets, so
//   at most 8 outputs besides the spill gates;
// - a creek intake's output slot 0 holds the junction it feeds, slots 1 and 2
//   its spill gates;
// - gates, plants towards a reservoir, junctions towards a junction or
//   junction gate and junction gates keep their outlet in output slot 0.
//
// A link never writes past the 15 input and 10 output slots nor takes a third
// spill slot: such a link is refused with message 3444 or 3445 and neither
// record changes. A rule that sets a slot 0 (or a junction's input slot 0)
// already holding another record first removes that link on both sides.
#pragma once

#include <string_view>

#include "core/connections/object_tables.h"

class CoreObject;
class tarq_sys;

// The record of an object; null for objects without one.
ObjectRecord* TARQ_record_of(CoreObject* object);

// Link kinds of TARQ_connect_by_kind (the special-gate keyword codes). A
// relation kind codes spill and bypass the other way round.
enum LinkKind : int {
  LINK_STANDARD = 0,
  LINK_SPILL = 1,
  LINK_BYPASS = 2,
};

// Links upstream record `from` to downstream record `to`: `to` takes the first
// empty output slot of `from`, `from` the first empty input slot of `to`, and
// both counts rise by one. Returns 1; 0 (nothing changed) when a record is
// null or either side has no empty slot left.
int TARQ_link_objects(ObjectRecord* from, ObjectRecord* to);

// Links the records (from_name, from_kind) and (to_name, to_kind) by the rule
// of the pair of kinds; the link kind only matters from a reservoir to a gate.
// `text` (may be null) is the keyword text of a CONNECT line, printed in
// message 1218 for a pair without a rule. A missing record is reported with
// message 3408 and counted in `not_found`; a pair without a rule (only when a
// text is given), a record without room and a creek intake that has no
// junction to link through are counted in `refused`. Returns 0 when linked
// (or for a pair without a rule and no text), else the worst message kind.
int TARQ_connect_by_kind(tarq_sys* sys, const char* text, int from_kind, int to_kind,
                         int link_kind, int& not_found, std::string_view from_name,
                         std::string_view to_name, int& refused);

// Removes the link from record (from_name, from_kind) to record (to_name,
// to_kind) on both sides and flags a record left without links. A missing
// record prints message 3529, a link that was not found on both sides message
// 3530; each counts one error. Returns 0 or the message kind.
int TARQ_disconnect_by_kind(tarq_sys* sys, int from_kind, int to_kind, std::string_view from_name,
                            std::string_view to_name, int& errors);

// The DISCONNECT entry: `text` is a from word and a to word joined by '/'
// ("RESERVOIR/JUNCTION"; a special-gate word as to word means a gate). Words
// that name no kind find no record. Sets both counters to 0, counts errors in
// the first and returns the status of TARQ_disconnect_by_kind.
int TARQ_disconnect_by_keywords(tarq_sys* sys, std::string_view text, std::string_view from_name,
                                std::string_view to_name, int& errors, int& second_counter);

// Sets the record's unlinked flag when none of its slots holds a record.
void TARQ_mark_unlinked(ObjectRecord* record);

// The kind word of a legacy kind code ("Reservoir", ...; "INVALID" for codes
// that name no kind), as the connection messages print it.
const char* TARQ_kind_word(int kind);
