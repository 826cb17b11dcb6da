// The connections section: a list of entries {from, to, from_type, to_type,
// connection_type, order}. Names are looked up among the objects registered
// when the section starts; the types may be left out where a name is unique.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"

namespace TarqYamlLoader {

namespace {

namespace doc = TarqYamlDocument;
namespace check = TarqYamlValidation;
using check::TarqYamlException;

// Object names (ISO-8859-1) with the type of the first object of that name;
// a name borne by more than one object, whatever the types, is ambiguous.
// Only the objects a document can connect count: those of input types, and
// in online mode every object. The library's own objects (the unit
// combinations best-profit curves make, named after their units) would
// otherwise make the names of a document loaded again ambiguous.
class NameTable {
 public:
  explicit NameTable(tarq_lib_system* handle) {
    const TarqYaml::ObjectList objects =
        handle->online_optimization ? TarqYaml::AllObjects(handle) : TarqYaml::InputTypeObjects(handle);
    for (const auto& [name, type, index] : objects) {
      if (!types_.emplace(name, type).second) ambiguous_.insert(name);
    }
  }
  bool Knows(const std::string& name) const { return types_.count(name) != 0; }
  bool IsAmbiguous(const std::string& name) const { return ambiguous_.count(name) != 0; }
  const std::string& TypeOf(const std::string& name) const { return types_.at(name); }

 private:
  std::map<std::string, std::string> types_;
  std::set<std::string> ambiguous_;
};

// A connection held back until every entry without "order" is made.
struct OrderedConnection {
  std::string relation;
  int from = -1;
  int to = -1;
  int order = 0;
};

// The type of one end: as given under `key`, else the type of the only
// object that bears the name.
std::string ConnectionEndType(const YAML::Node& entry, std::string_view key, const std::string& name,
                              const NameTable& names) {
  if (doc::HasKey(entry, key)) return doc::ReadTextKey(entry, key);
  if (names.IsAmbiguous(name)) {
    throw TarqYamlException(
        "You cannot provide connections in short format in yaml when refering to non-unique object names. "
        "Ambiguous name: \"{:s}\"",
        name);
  }
  return names.TypeOf(name);
}

// A connection whose "from" or "to" names no object is refused, naming the
// end (or ends) that is missing, as written in the document.
void RefuseUnknownEnds(const NameTable& names, const std::string& from, const std::string& from_text,
                       const std::string& to, const std::string& to_text) {
  const bool from_known = names.Knows(from);
  const bool to_known = names.Knows(to);
  if (from_known && to_known) return;
  if (!from_known && !to_known) {
    throw TarqYamlException(
        "Unable to find the objects named \"{:s}\" and \"{:s}\" to connect. Please check the spelling of both.",
        from_text, to_text);
  }
  if (!from_known) {
    throw TarqYamlException(
        "Unable to find the object named \"{:s}\" to establish a connection from (to \"{:s}\"). Please check its "
        "spelling.",
        from_text, to_text);
  }
  throw TarqYamlException(
      "Unable to find the object named \"{:s}\" to connect to (from \"{:s}\"). Please check its spelling.", to_text,
      from_text);
}

// "connection_type" counts only from a reservoir to a gate (spill and bypass
// gates); every other pair gets the default relation. A text that names no
// relation is refused: it would have made a standard connection without a
// word.
std::string RelationOf(const YAML::Node& entry, const std::string& from_type, const std::string& to_type) {
  std::string relation = TarqGetDefaultRelationType(from_type.c_str(), to_type.c_str());
  if (!doc::HasKey(entry, doc::kConnectionType)) return relation;
  const std::string given = doc::ReadTextKey(entry, doc::kConnectionType);
  const std::vector<std::string>& known = doc::ConnectionTypeTexts();
  if (std::find(known.begin(), known.end(), given) == known.end()) {
    throw TarqYamlException("YAML model issue: The connection_type \"{:s}\" of the connection from \"{:s}\" to "
                            "\"{:s}\" names no connection; it is one of {:s}",
                            given, doc::ReadTextKey(entry, doc::kFrom), doc::ReadTextKey(entry, doc::kTo),
                            check::JoinList(known));
  }
  const bool typed = from_type == doc::kTypedConnectionFrom && to_type == doc::kTypedConnectionTo;
  return typed ? given : relation;
}

// A relation the legal-connections table refuses is reported by its own
// message and left out; the load goes on.
void Connect(tarq_lib_system* handle, int from, const std::string& relation, int to) {
  if (from >= 0 && to >= 0) TarqAddRelation(handle, from, relation.c_str(), to);
}

}  // namespace

void LoadConnections(tarq_lib_system* handle, const YAML::Node& section) {
  doc::RequireConnectionsList(section);
  const NameTable names(handle);
  std::vector<OrderedConnection> ordered;
  for (const YAML::Node& entry : section) {
    check::AtPlace(entry.Mark(), [&] {
      if (entry.IsMap()) check::CheckAllowedKeys(entry, doc::ConnectionKeys());
      const std::string from_text = doc::ReadTextKey(entry, doc::kFrom);
      const std::string to_text = doc::ReadTextKey(entry, doc::kTo);
      const std::string from = check::LibraryText(from_text, "of a connection's \"from\"");
      const std::string to = check::LibraryText(to_text, "of a connection's \"to\"");
      RefuseUnknownEnds(names, from, from_text, to, to_text);
      const std::string from_type = ConnectionEndType(entry, doc::kFromType, from, names);
      const std::string to_type = ConnectionEndType(entry, doc::kToType, to, names);
      const int from_index = TarqGetObjectIndex(handle, from_type.c_str(), from.c_str());
      const int to_index = TarqGetObjectIndex(handle, to_type.c_str(), to.c_str());
      const std::string relation = RelationOf(entry, from_type, to_type);
      if (doc::HasKey(entry, doc::kOrder)) {
        const int order = check::ReadKey<int>(entry, std::string(doc::kOrder), check::KeyPath{});
        ordered.push_back({relation, from_index, to_index, order});
      } else {
        Connect(handle, from_index, relation, to_index);
      }
    });
  }
  // Equal orders keep their list order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const OrderedConnection& a, const OrderedConnection& b) { return a.order < b.order; });
  for (const OrderedConnection& connection : ordered) {
    Connect(handle, connection.from, connection.relation, connection.to);
  }
}

}  // namespace TarqYamlLoader
