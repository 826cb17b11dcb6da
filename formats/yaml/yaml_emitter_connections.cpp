// The "connections" section of a YAML model document: one entry per relation
// into an object of an input type, each pair of objects written once.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "api/tarq_lib_system.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace doc = TarqYamlDocument;

namespace {

// A pair of objects as the bookkeeping of written connections knows it. The
// parts are separated by a NUL, which no name holds, so that two different
// pairs never give the same text.
std::string pair_key(const std::string& from_type, const std::string& from_name, const std::string& to_type,
                     const std::string& to_name) {
  std::string key;
  key.reserve(from_type.size() + from_name.size() + to_type.size() + to_name.size() + 3);
  key.append(from_type).push_back('\0');
  key.append(from_name).push_back('\0');
  key.append(to_type).push_back('\0');
  key.append(to_name);
  return key;
}

// Objects of the types that are not input types feed a connection only in
// online-optimisation mode, the one mode in which a loader creates them.
bool online_optimization(const tarq_lib_system* handle) { return handle->online_optimization; }

bool is_junction_type(const std::string& type) { return type == "junction" || type == "junction_gate"; }

// An association (a plant and its generator) is listed among the inputs of
// both its objects and is written once. A water path runs one way: a path
// back the other way between the same two objects (a plant discharging into
// the reservoir it takes from) is a connection of its own.
bool is_water_path(tarq_lib_system* handle, const std::string& from_type, const std::string& to_type) {
  std::array<char, 9> category{};
  return TarqGetRelationCategory(handle, TarqGetObjectTypeIndex(handle, from_type.c_str()),
                                 TarqGetObjectTypeIndex(handle, to_type.c_str()), category.data()) != 0 &&
         std::string_view(category.data()) == "physical";
}

}  // namespace

void EmitConnectionsSection(tarq_lib_system* handle, YAML::Node& node, bool compress_connection) {
  std::unordered_map<std::string, int> objects_named;
  for (const auto& [name, type, index] : AllObjects(handle)) ++objects_named[name];
  const auto shared_name = [&objects_named](const std::string& name) { return objects_named[name] > 1; };
  const std::string default_relation =
      TarqGetDefaultRelationType(doc::kTypedConnectionFrom.data(), doc::kTypedConnectionTo.data());
  const bool online = online_optimization(handle);

  std::unordered_set<std::string> written;
  YAML::Node list(YAML::NodeType::Sequence);
  for (const auto& [to_name, to_type, to_index] : InputTypeObjects(handle)) {
    for (const std::string& relation : RelationTypesOf(handle, to_type)) {
      int order = 0;
      for (const auto& [from_name, from_type, from_index] :
           TarqYamlApiHelper::GetConnectedFromObjects(handle, to_index, relation)) {
        if (!online && !TarqGetObjectTypeIsInput(handle, TarqGetObjectTypeIndex(handle, from_type.c_str()))) continue;
        if (written.contains(pair_key(to_type, to_name, from_type, from_name)) &&
            !is_water_path(handle, from_type, to_type)) {
          continue;
        }

        YAML::Node entry(YAML::NodeType::Map);
        entry[std::string(doc::kFrom)] = ISO8859_1toUTF8(from_name);
        entry[std::string(doc::kTo)] = ISO8859_1toUTF8(to_name);
        if (!compress_connection || shared_name(from_name)) entry[std::string(doc::kFromType)] = from_type;
        if (!compress_connection || shared_name(to_name)) entry[std::string(doc::kToType)] = to_type;
        const bool reservoir_to_gate = from_type == doc::kTypedConnectionFrom && to_type == doc::kTypedConnectionTo;
        if (!compress_connection || (reservoir_to_gate && relation != default_relation)) {
          entry[std::string(doc::kConnectionType)] = relation;
        }
        if (!compress_connection || is_junction_type(to_type)) entry[std::string(doc::kOrder)] = YamlIntegerText(order);
        list.push_back(entry);

        written.insert(pair_key(from_type, from_name, to_type, to_name));
        ++order;
      }
    }
  }
  if (list.size() > 0) node = list;
}

}  // namespace TarqYaml
