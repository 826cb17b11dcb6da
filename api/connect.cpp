// Making relations and the CONNECT entry.
#include "api/connect.h"

#include <algorithm>

#include <memory>
#include <string>

#include <fmt/core.h>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/string_utils.h"
#include "core/tarq_sys.h"
#include "records/junction/junction.h"

namespace {

// Legacy kinds whose relations are applied through the objects rather than
// the kind rules: none, generator, pump.
bool applied_through_objects(int kind) { return kind == HKW_NONE || kind == HKW_GENERATOR || kind == HKW_PUMP; }

int relation_kind_of_link(int link_kind) {
  switch (link_kind) {
    case LINK_SPILL: return RELATION_SPILL;
    case LINK_BYPASS: return RELATION_BYPASS;
    default: return RELATION_STANDARD;
  }
}

bool link_records(CoreObject* from, CoreObject* to) {
  return TARQ_link_objects(TARQ_record_of(from), TARQ_record_of(to)) == 1;
}

// Junction gates feed plants and other junction gates.
bool apply_junction_gate_relation(const ObjectRelation& relation) {
  if (relation.to_type == "plant" || relation.to_type == "junction_gate") {
    return link_records(relation.from, relation.to);
  }
  return false;
}

// Junctions feed plants, junction gates, reservoirs and other junctions; two
// joined junctions both take part in the junction rows.
bool apply_junction_relation(const ObjectRelation& relation) {
  if (relation.to_type == "plant" || relation.to_type == "junction_gate" ||
      relation.to_type == "reservoir") {
    return link_records(relation.from, relation.to);
  }
  if (relation.to_type == "junction") {
    if (!link_records(relation.from, relation.to)) return false;
    junction_set_active(TARQ_record_of(relation.from));
    junction_set_active(TARQ_record_of(relation.to));
    return true;
  }
  return false;
}

// Water paths (the directed table) run one way: a path back the other way
// between the same two objects, such as a plant discharging into the
// reservoir it takes from, is a connection of its own. Associations (a plant
// and its generator) have no direction: the pair given either way is one.
bool is_water_path(const tarq_sys* sys, const std::string& from_type, const std::string& to_type) {
  return TARQ_legal_connection_targets_special(sys->legal_connections, from_type).contains(to_type) &&
         !TARQ_legal_connection_targets(sys->legal_connections, from_type).contains(to_type);
}

bool is_duplicate(const ObjectRelation& existing, const ObjectRelation& relation, bool water_path) {
  if (water_path) return existing.from == relation.from && existing.to == relation.to;
  return existing.same_pair(relation);
}

bool same_connection_made(const tarq_sys& sys, const CoreObject* from, const CoreObject* to, int32_t kind) {
  return std::any_of(sys.relations.begin(), sys.relations.end(), [&](const auto& existing) {
    return existing->applied && existing->from == from && existing->to == to && existing->kind == kind;
  });
}

}  // namespace

bool ObjectRelation::apply_record_links() {
  if (applied || from == nullptr) return false;
  applied = true;
  if (from_type == "junction_gate") return apply_junction_gate_relation(*this);
  if (from_type == "junction") return apply_junction_relation(*this);
  // A creek intake's links go through its junction and are made by the kind
  // rules only; here nothing would be linked, so the relation is not carried.
  if (from_type == "creek_intake") return false;
  if (from->connect(*this)) return true;
  // A membership given from the group's end, as the YAML form writes the
  // relations into each object, is carried by the member: a unit knows its
  // commitment groups, a plant its bid and production groups.
  if (to == nullptr) return false;
  ObjectRelation member_side(index, to, from, kind);
  return to->connect(member_side);
}

bool TARQ_connection_is_legal(const tarq_sys* sys, std::string_view from_type,
                              std::string_view to_type) {
  return TARQ_connection_is_legal(sys->legal_connections, from_type, to_type);
}

ObjectRelation* connect_objects(tarq_sys* sys, CoreObject* from, CoreObject* to, int32_t kind,
                                bool quiet) {
  if (from == nullptr || to == nullptr) return nullptr;
  const std::string from_type(from->type_name());
  const std::string to_type(to->type_name());
  if (from == to || !TARQ_connection_is_legal(sys, from_type, to_type)) {
    TARQ_mess_print_mess(sys, kMessageInvalidConnection, from_type.c_str(), from->name.c_str(),
                         to_type.c_str(), to->name.c_str());
    return nullptr;
  }
  auto relation = std::make_unique<ObjectRelation>(sys->relations.size(), from, to, kind);
  const bool water_path = is_water_path(sys, from_type, to_type);
  for (const auto& existing : sys->relations) {
    if (!is_duplicate(*existing, *relation, water_path)) continue;
    if (!quiet) {
      const std::string text = fmt::format(
          "The same connection between {:s} {:s} and {:s} {:s} has been added more than once.",
          from_type, from->name, to_type, to->name);
      TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str());
    }
    return nullptr;
  }
  sys->relations.push_back(std::move(relation));
  return sys->relations.back().get();
}

namespace {

// The type name of a CONNECT kind word: a special-gate word names a gate.
std::string connect_type_name(std::string_view word, bool to_side) {
  std::string text(word);
  if (to_side && TARQ_keyword_code(text.c_str(), KEYWORD_OBJECT_KINDS) == 0 &&
      TARQ_keyword_code(text.c_str(), KEYWORD_SPECIAL_GATES) != 0) {
    return "gate";
  }
  return lower_case(text);
}

}  // namespace

std::string TARQ_connect_refusal_reason(tarq_sys* sys, std::string_view text, std::string_view from_name,
                                        std::string_view to_name) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    return fmt::format("the data code {:s} is not two object kinds joined by '/'", text);
  }
  const std::string from_type = connect_type_name(text.substr(0, slash), false);
  const std::string to_type = connect_type_name(text.substr(slash + 1), true);
  if (sys->lib_system->FindObject(from_type, from_name) == nullptr) {
    return fmt::format("there is no {:s} named {:s}", from_type, from_name);
  }
  if (sys->lib_system->FindObject(to_type, to_name) == nullptr) {
    return fmt::format("there is no {:s} named {:s}", to_type, to_name);
  }
  return fmt::format("the connection from {:s} {:s} to {:s} {:s} was refused", from_type, from_name, to_type, to_name);
}

int TARQ_connect_by_keywords(tarq_sys* sys, std::string_view text, std::string_view from_name,
                             std::string_view to_name, int& not_found, int& refused) {
  not_found = 0;
  refused = 0;
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    not_found = 1;
    return kMessageKindError;
  }
  const std::string from_word(text.substr(0, slash));
  std::string to_word(text.substr(slash + 1));
  const int from_kind = TARQ_keyword_code(from_word.c_str(), KEYWORD_OBJECT_KINDS);
  int to_kind = TARQ_keyword_code(to_word.c_str(), KEYWORD_OBJECT_KINDS);
  int link_kind = LINK_STANDARD;
  if (to_kind == 0) {
    const int special = TARQ_keyword_code(to_word.c_str(), KEYWORD_SPECIAL_GATES);
    if (special != 0) {
      link_kind = special;
      to_word = "GATE";
      to_kind = HKW_GATE;
    }
  }

  CoreObject* from = sys->lib_system->FindObject(lower_case(from_word), from_name);
  CoreObject* to = sys->lib_system->FindObject(lower_case(to_word), to_name);
  if (from == nullptr || to == nullptr) {
    ++not_found;
    return kMessageKindError;
  }
  const int32_t kind = relation_kind_of_link(link_kind);
  ObjectRelation* relation = connect_objects(sys, from, to, kind, false);
  if (relation == nullptr) {
    // A model read in again over itself connects what is connected: the
    // same connection, made already, changes nothing (warning 3336 says so).
    if (same_connection_made(*sys, from, to, kind)) return kMessageKindDiagnosisWarning;
    ++not_found;
    return kMessageKindError;
  }
  if (applied_through_objects(from_kind) || applied_through_objects(to_kind)) {
    if (relation->apply_record_links()) return 0;
    ++not_found;
    TARQ_mess_print_mess(sys, kMessageUnableToConnect, relation->from_type.c_str(), relation->from_name.c_str(),
                         relation->to_type.c_str(), relation->to_name.c_str());
    return kMessageKindError;
  }
  relation->applied = true;
  const std::string keyword_text(text);
  return TARQ_connect_by_kind(sys, keyword_text.c_str(), from_kind, to_kind, link_kind, not_found,
                              from_name, to_name, refused);
}
