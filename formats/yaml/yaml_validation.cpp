// Checks and typed getters on a parsed YAML document.
#include "formats/yaml/yaml_validation.h"

#include <algorithm>
#include <sstream>

#include "core/time_detail.h"
#include "formats/yaml/yaml_values.h"

namespace TarqYamlValidation {

namespace {

std::string path_text(const KeyPath& path) {
  std::ostringstream stream;
  PrintKeyPath(stream, path);
  return stream.str();
}

std::string_view kind_word(YAML::NodeType::value kind) {
  switch (kind) {
    case YAML::NodeType::Map:
      return "Map";
    case YAML::NodeType::Sequence:
      return "List";
    case YAML::NodeType::Scalar:
      return "Scalar";
    case YAML::NodeType::Null:
      return "Null";
    case YAML::NodeType::Undefined:
      break;
  }
  return "Undefined";
}

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void require_map(const YAML::Node& node) {
  if (!node.IsMap()) throw TarqYamlException("Input node was not a map");
}

}  // namespace

void PrintKeyPath(std::ostream& stream, const KeyPath& path) {
  if (path.empty()) return;
  stream << " under ";
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) stream << "->";
    stream << '"' << path[i] << '"';
  }
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string text = "{ ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  return text + " }";
}

std::string MissingKeyText(std::string_view key, const KeyPath& path) {
  return fmt::format("YAML model issue: Missing key \"{:s}\"{:s}", key, path_text(path));
}

std::string ValueUnpackingErrorText(std::string_view key, const KeyPath& path, YAML::NodeType::value kind) {
  return fmt::format("YAML model issue: Value unpacking error, key \"{:s}\"{:s} should contain a {:s}", key,
                     path_text(path), kind_word(kind));
}

std::string ParsingErrorText(std::string_view type_text, std::string_view found, std::string_view key,
                             const KeyPath& path) {
  return fmt::format(
      "YAML model issue: Parsing error, in value of \"{:s}\"{:s} should contain data of type: {:s}\nFound : "
      "\"{:s}\"",
      key, path_text(path), type_text, found);
}

void CheckNodeType(const YAML::Node& node, YAML::NodeType::value kind, std::string_view key, const KeyPath& path) {
  if (node.Type() == kind) return;
  throw std::invalid_argument(ValueUnpackingErrorText(key, path, kind));
}

bool CheckAllowedKeys(const YAML::Node& node, const std::vector<std::string>& allowed) {
  require_map(node);
  std::vector<std::string> unexpected;
  for (const auto& entry : node) {
    const auto key = entry.first.as<std::string>();
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) unexpected.push_back(key);
  }
  if (!unexpected.empty()) throw TarqYamlException("Found unexpected keys: {:s}", JoinList(unexpected));
  return true;
}

bool CheckValueMapKeys(const YAML::Node& node) {
  require_map(node);
  for (const auto& entry : node) {
    if (!IsReservedValueKey(entry.first.as<std::string>())) return false;
  }
  return true;
}

bool IsReservedValueKey(std::string_view text) {
  if (text == "x" || text == "y" || text == "ref" || text == "s" || text == TarqYaml::ScenarioHeaderKey()) {
    return true;
  }
  try {
    TarqTimeDetail::parse_yaml_timeformat(text);
    return true;
  } catch (const TarqTimeDetail::ParseTimeException&) {
    return false;
  }
}

std::string FoundValueText(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      return node.Scalar();
    case YAML::NodeType::Sequence: {
      std::vector<std::string> items;
      for (const auto& element : node) items.push_back(element.as<std::string>());
      return JoinList(items);
    }
    default:
      return "UNKNOWN: Check file";
  }
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_white_space(text[i])) ++i;
    const size_t begin = i;
    while (i < text.size() && !is_white_space(text[i])) ++i;
    if (i > begin) words.emplace_back(text.substr(begin, i - begin));
  }
  return words;
}

}  // namespace TarqYamlValidation
