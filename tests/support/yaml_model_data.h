// A written YAML model as data: the time section, the model section and the
// connections of a document, each map with its keys in sorted order and the
// connections as a sorted list without their "order" field. Two handles
// that hold the same model give the same text, whatever order they made
// their objects and relations in.
#pragma once

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace tarq_test {

inline std::string yaml_data(const YAML::Node& node, const char* left_out = "") {
  switch (node.Type()) {
    case YAML::NodeType::Scalar: return node.Scalar();
    case YAML::NodeType::Sequence: {
      std::string text = "[";
      for (const auto& element : node) text += yaml_data(element, left_out) + ",";
      return text + "]";
    }
    case YAML::NodeType::Map: {
      std::vector<std::pair<std::string, std::string>> entries;
      for (const auto& entry : node) {
        const std::string key = entry.first.Scalar();
        if (key != left_out) entries.emplace_back(key, yaml_data(entry.second, left_out));
      }
      std::ranges::sort(entries);
      std::string text = "{";
      for (const auto& [key, value] : entries) text += key + ":" + value + ",";
      return text + "}";
    }
    default: return "~";
  }
}

inline std::string yaml_model_data(const std::string& document) {
  const YAML::Node root = YAML::Load(document);
  std::vector<std::string> connections;
  for (const auto& connection : root["connections"]) connections.push_back(yaml_data(connection, "order"));
  std::ranges::sort(connections);
  std::string text = "time: " + yaml_data(root["time"]) + "\nmodel: " + yaml_data(root["model"]) + "\nconnections:\n";
  for (const std::string& connection : connections) text += connection + "\n";
  return text;
}

// The input of a handle as "print yaml /input_only /compress_txy" writes it,
// as data. A pair of objects whose relation carries no water (an
// association, written once from either end) is named smaller type and name
// first, since which end writes it follows the order the objects were made.
inline std::string input_model_data(TarqSystem* lib) {
  YAML::Node root = YAML::Load(TarqYaml::EmitToString(lib, true, false, true, false, false));
  for (YAML::Node connection : root["connections"]) {
    const std::string from_type = connection["from_type"].Scalar();
    const std::string to_type = connection["to_type"].Scalar();
    std::array<char, 16> category{};
    TarqGetRelationCategory(lib, TarqGetObjectTypeIndex(lib, from_type.c_str()),
                            TarqGetObjectTypeIndex(lib, to_type.c_str()), category.data());
    if (std::string_view(category.data()) == "physical") continue;
    const std::string from = connection["from"].Scalar();
    const std::string to = connection["to"].Scalar();
    if (std::tie(from_type, from) < std::tie(to_type, to)) continue;
    connection["from"] = to;
    connection["to"] = from;
    connection["from_type"] = to_type;
    connection["to_type"] = from_type;
  }
  YAML::Emitter out;
  out << root;
  return yaml_model_data(out.c_str());
}

}  // namespace tarq_test
