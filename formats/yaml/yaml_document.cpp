/*
 * Supplies the key lists, key lookups and shape checks for the layout of a YAML model document.
 * The lists are built from the constants in the header, so a key renamed there changes here too.
 * The Require functions look only at the kind of the node they are given, not at its content, and
 * report a mismatch by throwing TarqYamlException. Apart from the lists, which are filled once and
 * then only read, nothing is stored.
 */
#include "formats/yaml/yaml_document.h"

#include "formats/yaml/yaml_validation.h"

namespace TarqYamlDocument {

using TarqYamlValidation::TarqYamlException;

const std::vector<std::string>& TopLevelKeys() {
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference. The constants are string views and have to be copied into strings for this vector
  // type.
  static const std::vector<std::string> keys{std::string(kTimeSection), std::string(kModelSection),
                                             std::string(kConnectionsSection), std::string(kRestrictionsSection),
                                             std::string(kCommandsSection)};
  return keys;
}

const std::vector<std::string>& TimeSectionKeys() {
  static const std::vector<std::string> keys{std::string(kStartTime), std::string(kEndTime), std::string(kTimeUnit),
                                             std::string(kTimeResolution)};
  return keys;
}

const std::vector<std::string>& ConnectionKeys() {
  static const std::vector<std::string> keys{std::string(kFrom),     std::string(kTo),
                                             std::string(kFromType), std::string(kToType),
                                             std::string(kConnectionType), std::string(kOrder)};
  return keys;
}

const std::vector<std::string>& ConnectionTypeTexts() {
  static const std::vector<std::string> texts{"connection_standard", "connection_spill", "connection_bypass", "spill",
                                              "bypass"};
  return texts;
}

bool HasKey(const YAML::Node& map, std::string_view key) {
  // A const lookup never adds the key; a null value is defined.
  return static_cast<bool>(map[std::string(key)]);
}

std::string ReadTextKey(const YAML::Node& map, std::string_view key) {
  return TarqYamlValidation::ReadKey<std::string>(map, key, TarqYamlValidation::KeyPath{});
}

void RequireTimeSectionMap(const YAML::Node& section) {
  // A null node is not a map either, so a "time" key with nothing after it is refused, while an
  // empty map passes.
  if (!section.IsMap()) throw TarqYamlException(R"(The upper level of "time" in the yaml string should be a "Map")");
}

void RequireTimeResolutionMap(const YAML::Node& value) {
  // A bare value such as "timeresolution: 1" is a scalar and is refused here.
  if (!value.IsMap()) throw TarqYamlException(R"(The key "timeresolution" in the yaml string should contain a "Map")");
}

void RequireModelSectionMap(const YAML::Node& section) {
  if (!section.IsMap()) throw TarqYamlException(R"(The upper level of "model" in the yaml string should be a "Map")");
}

void RequireConnectionsList(const YAML::Node& section) {
  // A single connection written directly as a map, without the list around it, is refused; an
  // empty list passes.
  if (!section.IsSequence()) throw TarqYamlException(R"(The upper level of "connections" should be a "Sequence")");
}

void RequireCommandsList(const YAML::Node& section) {
  // The message says "List", but the test is the same sequence test as for the connections.
  if (!section.IsSequence()) throw TarqYamlException(R"(The upper level of "commands" should be a "List")");
}

}  // namespace TarqYamlDocument
