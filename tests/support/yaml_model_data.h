// A written YAML model as data: the time section, the model section and the
// connections of a document, each map with its keys in sorted order and the
// connections as a sorted list without their "order" field. Two handles
// that hold the same model give the same text, whatever order they made
// their objects and relations in.
#pragma once

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace tarq_test
