// Record links: the slot rules by pair of kind codes, the plain link and the
// removal of a link.
#include "api/record_links.h"
#include "core/connections/record_link_rules.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/core_object.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/junction/junction.h"
#include "records/tunnel/tunnel.h"

namespace {

// A reservoir's and a creek intake's spill gates take output slots 1 and 2.
constexpr int kFirstSpillSlot = 1;
constexpr int kSpillSlots = 2;
// A reservoir's further outlets take slot 0 and the slots from 3 on.
constexpr int kFirstFurtherSlot = 3;
// Of the 10 output slots, 2 are kept for spill gates, which leaves 8: slot 0 and slots 3 to 9.
constexpr int kReservoirOutlets = kObjectRecordOutputSlots - kSpillSlots;

// The first empty slot in [begin, end), or -1.
template <std::size_t N>
int first_empty(ObjectRecord* const (&slots)[N], int begin = 0, int end = static_cast<int>(N)) {
  // The end is exclusive: begin 1 and end 3 try slots 1 and 2 only.
  for (int slot = begin; slot < end; ++slot) {
    if (slots[slot] == nullptr) return slot;
  }
  return -1;
}

template <std::size_t N>
bool holds(ObjectRecord* const (&slots)[N], const ObjectRecord* record) {
  return std::find(std::begin(slots), std::end(slots), record) != std::end(slots);
}

// The slot must be empty. Writing over a record would raise the count without adding a link, and
// the old record would still list this one as its input.
void put_output(ObjectRecord* record, int slot, ObjectRecord* downstream) {
  record->outputs[slot] = downstream;
  ++record->n_outputs;
  record->unlinked = 0;
}

// The counterpart of put_output for the other record; a link is complete only when both have been
// called.
void put_input(ObjectRecord* record, int slot, ObjectRecord* upstream) {
  record->inputs[slot] = upstream;
  ++record->n_inputs;
  record->unlinked = 0;
}

// Clears the first slot holding `other`; returns whether there was one.
template <std::size_t N>
bool remove_from(ObjectRecord* (&slots)[N], int& count, const ObjectRecord* other) {
  // Only the first match is cleared, so a record linked twice keeps its second link.
  const auto found = std::find(std::begin(slots), std::end(slots), other);
  if (found == std::end(slots)) return false;
  *found = nullptr;
  // Lowered only when a slot was cleared, which keeps the count equal to the number of filled
  // slots.
  --count;
  return true;
}

// Removes the link from `upstream` to `downstream` on both sides.
void unlink_pair(ObjectRecord* upstream, ObjectRecord* downstream) {
  remove_from(upstream->outputs, upstream->n_outputs, downstream);
  remove_from(downstream->inputs, downstream->n_inputs, upstream);
  // Tested after both removals. A record that still has another link keeps its flag, and a link
  // put in next clears it again.
  TARQ_mark_unlinked(upstream);
  TARQ_mark_unlinked(downstream);
}

// The kinds that give up their slot when a tunnel is linked to the same reservoir or plant.
bool is_junction_like(const ObjectRecord* record) {
  return record->kind == HKW_JUNCTION || record->kind == HKW_JUNCTION_GATE || record->kind == HKW_CREEK_INTAKE;
}

// Does nothing when the record's object is null or not a tarq_gate.
void set_special_type(ObjectRecord* gate, int special_type) {
  if (auto* object = dynamic_cast<tarq_gate*>(gate->object)) object->special_type = special_type;
}

tarq_tunnel* tunnel_object(ObjectRecord* tunnel) {
  return dynamic_cast<tarq_tunnel*>(tunnel->object);
}

// One call of TARQ_connect_by_kind: the two records found and what the rules
// report into.
struct LinkContext {
  tarq_sys* sys;
  ObjectRecord* from;
  ObjectRecord* to;
  int link_kind;
  // Refers to the caller's counter, so a refusal shows there as soon as it happens.
  int& refused;
  int status = 0;  // worst kind of the messages printed
};

// Prints a refusal, counts it and folds its kind into the status; false.
// Without a system object the refusal is only counted.
template <typename... Args>
bool refuse(LinkContext& c, int number, Args... args) {
  // Counted before the test for a system object, because TARQ_link_by_rule passes none and learns
  // of a refusal through this counter.
  ++c.refused;
  if (c.sys != nullptr) c.status = TARQ_worst_status(c.status, TARQ_mess_print_mess(c.sys, number, args...));
  return false;
}

bool refuse_output(LinkContext& c, const ObjectRecord* owner, const ObjectRecord* incoming,
                   int max_outputs) {
  return refuse(c, kMessageNoRoomForOutput, TARQ_kind_word(owner->kind), owner->name, TARQ_kind_word(incoming->kind),
                incoming->name, max_outputs);
}

// The owner is the record whose input slots are full, the incoming one the record that wanted a
// slot. Callers therefore pass the downstream record first.
bool refuse_input(LinkContext& c, const ObjectRecord* owner, const ObjectRecord* incoming) {
  return refuse(c, kMessageNoRoomForInput, TARQ_kind_word(owner->kind), owner->name, TARQ_kind_word(incoming->kind),
                incoming->name, kObjectRecordInputSlots);
}

// A creek intake without the junction that its links go through.
bool cannot_connect(LinkContext& c) {
  return refuse(c, kMessageUnableToConnect, TARQ_kind_word(c.from->kind), c.from->name, TARQ_kind_word(c.to->kind),
                c.to->name);
}

// Puts `downstream` into `upstream`'s output slot `out_slot` (-1: no room,
// refused naming at most `max_outputs`) and `upstream` into the first empty
// input slot of `downstream`.
bool link_at(LinkContext& c, ObjectRecord* upstream, int out_slot, ObjectRecord* downstream,
             int max_outputs) {
  if (out_slot < 0) return refuse_output(c, upstream, downstream, max_outputs);
  // Both slots are found before either record is written. If the downstream record has all 15
  // inputs filled, the refusal leaves the upstream record as it was.
  const int in_slot = first_empty(downstream->inputs);
  if (in_slot < 0) return refuse_input(c, downstream, upstream);
  put_output(upstream, out_slot, downstream);
  put_input(downstream, in_slot, upstream);
  return true;
}

// Takes the first empty output slot whatever the kinds, so an existing outlet stays and the new
// one goes beside it.
bool link_plain(LinkContext& c, ObjectRecord* upstream, ObjectRecord* downstream) {
  return link_at(c, upstream, first_empty(upstream->outputs), downstream, kObjectRecordOutputSlots);
}

// Makes `downstream` the outlet in `upstream`'s output slot 0; a record that
// held the slot loses its link on both sides first.
bool link_through_slot0(LinkContext& c, ObjectRecord* upstream, ObjectRecord* downstream) {
  ObjectRecord* previous = upstream->outputs[0];
  // Linking the same pair again removes the old link first. A downstream record with 15 filled
  // inputs, one of them this upstream record, will thus have room and must not be refused.
  const bool frees_input = previous == downstream && holds(downstream->inputs, upstream);
  if (first_empty(downstream->inputs) < 0 && !frees_input) {
    return refuse_input(c, downstream, upstream);
  }
  // Done only after the last possible refusal, so a refused link never costs the record its old
  // outlet.
  if (previous != nullptr) unlink_pair(upstream, previous);
  put_output(upstream, 0, downstream);
  // The input slot is searched again here because the removal above may have freed an earlier one.
  put_input(downstream, first_empty(downstream->inputs), upstream);
  return true;
}

// The first empty slot among 0 and 3 to 9 of a reservoir.
int free_outlet_slot(const ObjectRecord* reservoir) {
  if (reservoir->outputs[0] == nullptr) return 0;
  // With slot 0 taken and slot 3 filled this gives 4. Slots 1 and 2 are passed over even when
  // empty, so they stay available for spill gates.
  return first_empty(reservoir->outputs, kFirstFurtherSlot);
}

bool reservoir_to_gate(LinkContext& c) {
  int slot;
  int max_outputs = kReservoirOutlets;
  // Kept for spill and bypass gates. The default case resets it, so a link kind of 5, for example,
  // gives a gate of the standard type.
  int special_type = c.link_kind;
  switch (c.link_kind) {
    case LINK_SPILL:
      // Searches slots 1 and 2. A third spill gate gets -1 and is refused with a limit of 2, even
      // when slots from 3 on are empty.
      slot = first_empty(c.from->outputs, kFirstSpillSlot, kFirstSpillSlot + kSpillSlots);
      max_outputs = kSpillSlots;
      break;
    case LINK_BYPASS:
      // A bypass gate never takes slot 0, even when that is empty.
      slot = first_empty(c.from->outputs, kFirstFurtherSlot);
      break;
    default:
      slot = free_outlet_slot(c.from);
      special_type = LINK_STANDARD;
      break;
  }
  if (!link_at(c, c.from, slot, c.to, max_outputs)) return false;
  // Set only after the link is made, so a refused gate keeps its former type.
  set_special_type(c.to, special_type);
  return true;
}

// Never replaces an outlet: a first plant takes slot 0, a second one slot 3.
bool reservoir_to_outlet(LinkContext& c) {
  return link_at(c, c.from, free_outlet_slot(c.from), c.to, kReservoirOutlets);
}

// For pairs where the upstream record has a single outlet in slot 0: linking a gate to one
// reservoir and then to another leaves only the second link.
bool from_slot0(LinkContext& c) { return link_through_slot0(c, c.from, c.to); }

bool plain(LinkContext& c) { return link_plain(c, c.from, c.to); }

// The reservoir feeds the creek intake's junction K: K becomes the
// reservoir's output slot 0 and the reservoir K's input slot 0, replacing
// whatever held either slot.
bool reservoir_to_creek_intake(LinkContext& c) {
  // Output slot 0 of a creek intake is where its junction is kept; the reservoir is linked to that
  // junction and the creek intake's own record is not changed.
  ObjectRecord* junction = c.to->outputs[0];
  if (junction == nullptr) return cannot_connect(c);
  junction_set_active(junction);
  ObjectRecord* previous_outlet = c.from->outputs[0];
  // Each side is compared on its own. When the link already stands, nothing is put in again and
  // the counts do not rise a second time.
  if (previous_outlet != junction) {
    if (previous_outlet != nullptr) unlink_pair(c.from, previous_outlet);
    put_output(c.from, 0, junction);
  }
  ObjectRecord* previous_inlet = junction->inputs[0];
  if (previous_inlet != c.from) {
    // The junction is the downstream record here, so its former inlet is passed as the upstream
    // one.
    if (previous_inlet != nullptr) unlink_pair(previous_inlet, junction);
    put_input(junction, 0, c.from);
  }
  return true;
}

// A tunnel replaces a junction-like outlet in slot 0; beside any other outlet
// it takes a slot from 3 on.
bool reservoir_to_tunnel(LinkContext& c) {
  ObjectRecord* previous = c.from->outputs[0];
  const bool replaces = previous != nullptr && is_junction_like(previous);
  // An empty slot 0 or one holding a junction gives 0; one holding a plant gives the first empty
  // slot from 3 on.
  const int out_slot =
      previous == nullptr || replaces ? 0 : first_empty(c.from->outputs, kFirstFurtherSlot);
  if (out_slot < 0) return refuse_output(c, c.from, c.to, kReservoirOutlets);
  if (first_empty(c.to->inputs) < 0) return refuse_input(c, c.to, c.from);
  // Both refusals lie above this line, so the old outlet is given up only when the tunnel is
  // certain to take its place.
  if (replaces) unlink_pair(c.from, previous);
  put_output(c.from, out_slot, c.to);
  put_input(c.to, first_empty(c.to->inputs), c.from);
  return true;
}

bool junction_to_junction(LinkContext& c) {
  // The junctions are made active only once the link stands; a refusal leaves their state alone.
  if (!link_through_slot0(c, c.from, c.to)) return false;
  junction_set_active(c.from);
  junction_set_active(c.to);
  return true;
}

// Takes slots 1 and 2 only, since slot 0 is the junction's. The link kind is not looked at: every
// gate linked here becomes a spill gate.
bool creek_intake_to_gate(LinkContext& c) {
  const int slot =
      first_empty(c.from->outputs, kFirstSpillSlot, kFirstSpillSlot + kSpillSlots);
  if (!link_at(c, c.from, slot, c.to, kSpillSlots)) return false;
  set_special_type(c.to, LINK_SPILL);
  return true;
}

// The creek intake's junction feeds the plant; the junction's slot 0 is only
// taken when empty.
bool creek_intake_to_plant(LinkContext& c) {
  ObjectRecord* junction = c.from->outputs[0];
  if (junction == nullptr) return cannot_connect(c);
  const int in_slot = first_empty(c.to->inputs);
  // The refusal names the junction, not the creek intake, because the junction is what would fill
  // the plant's input.
  if (in_slot < 0) return refuse_input(c, c.to, junction);
  if (junction->outputs[0] == nullptr) put_output(junction, 0, c.to);
  put_input(c.to, in_slot, junction);
  return true;
}

// Through the creek intake's junction when it has one; otherwise the junction
// becomes the creek intake's own.
bool creek_intake_to_junction(LinkContext& c) {
  ObjectRecord* junction = c.from->outputs[0];
  // The first junction linked lands in the creek intake's slot 0. From then on, that junction is
  // the upstream side, so a second junction is chained below the first instead of replacing it.
  ObjectRecord* upstream = junction != nullptr ? junction : c.from;
  if (!link_through_slot0(c, upstream, c.to)) return false;
  if (junction != nullptr) junction_set_active(junction);
  junction_set_active(c.to);
  return true;
}

bool creek_intake_to_creek_intake(LinkContext& c) {
  ObjectRecord* from_junction = c.from->outputs[0];
  ObjectRecord* to_junction = c.to->outputs[0];
  // Both ends must already have a junction, as the link runs from one junction to the other and
  // neither creek intake's record is written.
  if (from_junction == nullptr || to_junction == nullptr) return cannot_connect(c);
  if (!link_through_slot0(c, from_junction, to_junction)) return false;
  junction_set_active(from_junction);
  junction_set_active(to_junction);
  return true;
}

// The tunnel takes the plant's input slot 0, replacing a junction-like inlet
// there; beside any other inlet it takes the first empty input slot.
bool tunnel_to_plant(LinkContext& c) {
  const int out_slot = first_empty(c.from->outputs);
  if (out_slot < 0) return refuse_output(c, c.from, c.to, kObjectRecordOutputSlots);
  ObjectRecord* previous = c.to->inputs[0];
  const bool replaces = previous != nullptr && is_junction_like(previous);
  // A junction in input slot 0 is replaced and gives 0; another tunnel there stays, and the new
  // one takes the next empty slot, such as 1.
  const int in_slot = previous == nullptr || replaces ? 0 : first_empty(c.to->inputs);
  if (in_slot < 0) return refuse_input(c, c.to, c.from);
  // Set after the two refusals, so a tunnel without room for the link does not point to the plant.
  if (tarq_tunnel* tunnel = tunnel_object(c.from)) tunnel->downstream_plant = c.to->object;
  if (replaces) unlink_pair(previous, c.to);
  put_output(c.from, out_slot, c.to);
  put_input(c.to, in_slot, c.from);
  return true;
}

bool tunnel_to_tunnel(LinkContext& c) {
  if (!link_plain(c, c.from, c.to)) return false;
  // The tunnel object keeps its own pointer to what lies below it, besides the record's slot.
  // Linking a further tunnel overwrites the pointer, while the earlier slot stays filled.
  if (tarq_tunnel* tunnel = tunnel_object(c.from)) tunnel->downstream_tunnel = c.to->object;
  return true;
}

bool tunnel_to_reservoir(LinkContext& c) {
  if (!link_plain(c, c.from, c.to)) return false;
  if (tarq_tunnel* tunnel = tunnel_object(c.from)) tunnel->downstream_reservoir = c.to->object;
  return true;
}

using LinkRuleFunction = bool (*)(LinkContext&);

// One row of the table below. The function returns false after it has reported a refusal to the
// context.
struct LinkRule {
  int from_kind;
  int to_kind;
  LinkRuleFunction apply;
};

// clang-format off
constexpr LinkRule kLinkRules[] = {
    {HKW_RESERVOIR,     HKW_GATE,          reservoir_to_gate},
    {HKW_RESERVOIR,     HKW_PLANT,         reservoir_to_outlet},
    {HKW_RESERVOIR,     HKW_JUNCTION,      reservoir_to_outlet},
    {HKW_RESERVOIR,     HKW_JUNCTION_GATE, from_slot0},
    {HKW_RESERVOIR,     HKW_CREEK_INTAKE,  reservoir_to_creek_intake},
    {HKW_RESERVOIR,     HKW_TUNNEL,        reservoir_to_tunnel},
    {HKW_GATE,          HKW_RESERVOIR,     from_slot0},
    {HKW_GATE,          HKW_JUNCTION,      from_slot0},
    {HKW_PLANT,         HKW_RESERVOIR,     from_slot0},
    {HKW_PLANT,         HKW_JUNCTION,      plain},
    {HKW_PLANT,         HKW_TUNNEL,        plain},
    {HKW_JUNCTION,      HKW_RESERVOIR,     plain},
    {HKW_JUNCTION,      HKW_PLANT,         plain},
    {HKW_JUNCTION,      HKW_JUNCTION,      junction_to_junction},
    {HKW_JUNCTION,      HKW_JUNCTION_GATE, from_slot0},
    {HKW_JUNCTION_GATE, HKW_PLANT,         from_slot0},
    {HKW_JUNCTION_GATE, HKW_JUNCTION_GATE, from_slot0},
    {HKW_CREEK_INTAKE,  HKW_GATE,          creek_intake_to_gate},
    {HKW_CREEK_INTAKE,  HKW_PLANT,         creek_intake_to_plant},
    {HKW_CREEK_INTAKE,  HKW_JUNCTION,      creek_intake_to_junction},
    {HKW_CREEK_INTAKE,  HKW_CREEK_INTAKE,  creek_intake_to_creek_intake},
    {HKW_TUNNEL,        HKW_PLANT,         tunnel_to_plant},
    {HKW_TUNNEL,        HKW_TUNNEL,        tunnel_to_tunnel},
    {HKW_TUNNEL,        HKW_RESERVOIR,     tunnel_to_reservoir},
};
// clang-format on

const LinkRule* find_rule(int from_kind, int to_kind) {
  // No pair of kinds stands in the table twice, so the order of the rows does not matter.
  for (const LinkRule& rule : kLinkRules) {
    if (rule.from_kind == from_kind && rule.to_kind == to_kind) return &rule;
  }
  return nullptr;
}

// The copy into a string supplies the closing NUL, which a string_view does not promise.
ObjectRecord* find_record(tarq_sys* sys, std::string_view name, int kind) {
  return TARQ_find_object(sys, std::string(name).c_str(), kind);
}

// The kind code of a word of a CONNECT or DISCONNECT text.
int kind_of_word(std::string_view word) {
  return TARQ_keyword_code(std::string(word).c_str(), KEYWORD_OBJECT_KINDS);
}

}  // namespace

ObjectRecord* TARQ_record_of(CoreObject* object) {
  // A null object also ends here as null, since dynamic_cast passes null through.
  auto* owner = dynamic_cast<ObjectRecordOwner*>(object);
  return owner == nullptr ? nullptr : owner->record;
}

const char* TARQ_kind_word(int kind) { return TARQ_keyword_text(kind, KEYWORD_OBJECT_KINDS); }

int TARQ_link_objects(ObjectRecord* from, ObjectRecord* to) {
  if (from == nullptr || to == nullptr) return 0;
  const int out_slot = first_empty(from->outputs);
  const int in_slot = first_empty(to->inputs);
  // Tested before the first write, so a link is made on both sides or not at all. The kinds of the
  // records play no part.
  if (out_slot < 0 || in_slot < 0) return 0;
  put_output(from, out_slot, to);
  put_input(to, in_slot, from);
  return 1;
}

int TARQ_connect_by_kind(tarq_sys* sys, const char* text, int from_kind, int to_kind,
                         int link_kind, int& not_found, std::string_view from_name,
                         std::string_view to_name, int& refused) {
  // The rule is looked up before the names, so a pair without a rule is never reported as a
  // missing record.
  const LinkRule* rule = find_rule(from_kind, to_kind);
  if (rule == nullptr) {
    if (text == nullptr) return 0;
    ++refused;
    return TARQ_mess_print_mess(sys, kMessageUnknownData, text);
  }
  ObjectRecord* from = find_record(sys, from_name, from_kind);
  ObjectRecord* to = find_record(sys, to_name, to_kind);
  int status = 0;
  // Does not return yet: when both names are unknown, both are reported and not_found rises by
  // two.
  if (from == nullptr) {
    ++not_found;
    status = TARQ_worst_status(status, TARQ_mess_print_mess(sys, kMessageConnectTargetNotFound,
                                                            TARQ_kind_word(from_kind), std::string(from_name).c_str()));
  }
  if (to == nullptr) {
    ++not_found;
    status = TARQ_worst_status(status, TARQ_mess_print_mess(sys, kMessageConnectTargetNotFound, TARQ_kind_word(to_kind),
                                                            std::string(to_name).c_str()));
  }
  if (from == nullptr || to == nullptr) return status;
  LinkContext context{sys, from, to, link_kind, refused};
  // The result is not needed, because a refusal has already reached the status and the caller's
  // counter through the context.
  rule->apply(context);
  return context.status;
}

bool TARQ_link_by_rule(ObjectRecord* from, ObjectRecord* to) {
  if (from == nullptr || to == nullptr) return false;
  const LinkRule* rule = find_rule(from->kind, to->kind);
  // Unlike TARQ_connect_by_kind, a pair without a rule still gets the plain link here.
  if (rule == nullptr) return TARQ_link_objects(from, to) == 1;
  int refused = 0;
  // Without a system object no message is printed. The standard link kind means a gate below a
  // reservoir goes to slot 0 or from 3 on, never to a spill slot.
  LinkContext context{nullptr, from, to, LINK_STANDARD, refused};
  return rule->apply(context) && refused == 0;
}

void TARQ_mark_unlinked(ObjectRecord* record) {
  if (record == nullptr) return;
  const auto empty = [](const ObjectRecord* slot) { return slot == nullptr; };
  // Looks at the slots themselves, not at the counts. The flag is only ever set here; putting in a
  // link clears it.
  if (std::all_of(std::begin(record->inputs), std::end(record->inputs), empty) &&
      std::all_of(std::begin(record->outputs), std::end(record->outputs), empty)) {
    record->unlinked = 1;
  }
}

int TARQ_disconnect_by_kind(tarq_sys* sys, int from_kind, int to_kind, std::string_view from_name,
                            std::string_view to_name, int& errors) {
  const std::string from_text(from_name);
  const std::string to_text(to_name);
  ObjectRecord* from = TARQ_find_object(sys, from_text.c_str(), from_kind);
  if (from == nullptr) {
    ++errors;
    // Returns at once, so with both names unknown only the first is reported and counted, unlike
    // when connecting.
    return TARQ_mess_print_mess(sys, kMessageDisconnectTargetNotFound, TARQ_kind_word(from_kind), from_text.c_str());
  }
  ObjectRecord* to = TARQ_find_object(sys, to_text.c_str(), to_kind);
  if (to == nullptr) {
    ++errors;
    return TARQ_mess_print_mess(sys, kMessageDisconnectTargetNotFound, TARQ_kind_word(to_kind), to_text.c_str());
  }
  // Both removals run before either result is tested. A link found on one side only is cleared
  // there and then still reported as not found.
  const bool output_removed = remove_from(from->outputs, from->n_outputs, to);
  const bool input_removed = remove_from(to->inputs, to->n_inputs, from);
  TARQ_mark_unlinked(from);
  TARQ_mark_unlinked(to);
  if (output_removed && input_removed) return 0;
  ++errors;
  return TARQ_mess_print_mess(sys, kMessageConnectionNotFound, TARQ_kind_word(from_kind), from_text.c_str(),
                              TARQ_kind_word(to_kind), to_text.c_str());
}

int TARQ_disconnect_by_keywords(tarq_sys* sys, std::string_view text, std::string_view from_name,
                                std::string_view to_name, int& errors, int& second_counter) {
  errors = 0;
  // This counter is only reset; errors go to the first one.
  second_counter = 0;
  // Both kinds stay 0 when the text has no slash, and the lookup then reports the missing record.
  int from_kind = 0;
  int to_kind = 0;
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    // In "RESERVOIR/JUNCTION" the slash is at 9, so the second word starts at 10. Only the first
    // slash divides the text.
    const std::string_view to_word = text.substr(slash + 1);
    from_kind = kind_of_word(text.substr(0, slash));
    to_kind = kind_of_word(to_word);
    // Special-gate words are tried only when the word names no object kind, and only for the
    // second word.
    if (to_kind == 0 &&
        TARQ_keyword_code(std::string(to_word).c_str(), KEYWORD_SPECIAL_GATES) != 0) {
      to_kind = HKW_GATE;
    }
  }
  return TARQ_disconnect_by_kind(sys, from_kind, to_kind, from_name, to_name, errors);
}
