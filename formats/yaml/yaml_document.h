// The layout of a YAML model document: the keys of its five sections, the
// keys each section allows, and the texts of the faults of the layout. The
// loader and the emitter share these names so that what one writes the other
// reads.
//
// A document is a map with at most the keys "time", "model", "connections",
// "multi_object_restrictions" and "commands", applied in that order whatever
// their order in the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace TarqYamlDocument {

// Top-level sections.
inline constexpr std::string_view kTimeSection = "time";
inline constexpr std::string_view kModelSection = "model";
inline constexpr std::string_view kConnectionsSection = "connections";
inline constexpr std::string_view kCommandsSection = "commands";
// The multi-object restrictions (yaml_restrictions.h), applied after the
// connections and before the commands.
inline constexpr std::string_view kRestrictionsSection = "multi_object_restrictions";

// Keys of the time section.
inline constexpr std::string_view kStartTime = "starttime";
inline constexpr std::string_view kEndTime = "endtime";
inline constexpr std::string_view kTimeUnit = "timeunit";
inline constexpr std::string_view kTimeResolution = "timeresolution";

// The object type of scenarios and the key a new scenario must carry.
inline constexpr std::string_view kScenarioType = "scenario";
inline constexpr std::string_view kScenarioId = "scenario_id";

// Keys of a connection entry; an entry may hold no other key.
inline constexpr std::string_view kFrom = "from";
inline constexpr std::string_view kTo = "to";
inline constexpr std::string_view kFromType = "from_type";
inline constexpr std::string_view kToType = "to_type";
inline constexpr std::string_view kConnectionType = "connection_type";
inline constexpr std::string_view kOrder = "order";
// "connection_type" is read only on a connection between these two types.
inline constexpr std::string_view kTypedConnectionFrom = "reservoir";
inline constexpr std::string_view kTypedConnectionTo = "gate";

// The texts "connection_type" may hold: the relation types, and "spill"
// and "bypass" for short.
const std::vector<std::string>& ConnectionTypeTexts();

// The sections, time keys and connection keys as the key checks take them.
const std::vector<std::string>& TopLevelKeys();
const std::vector<std::string>& TimeSectionKeys();
const std::vector<std::string>& ConnectionKeys();

// Whether the map has the key with a defined value (a null value counts).
// Never creates the key.
bool HasKey(const YAML::Node& map, std::string_view key);
// The text of a required key of a section-level map (time section,
// connection entry), named without a key path in its messages.
std::string ReadTextKey(const YAML::Node& map, std::string_view key);

// The shape checks of the sections: each throws
// TarqYamlValidation::TarqYamlException with the section's text when the
// node is not of the kind the section needs.
void RequireTimeSectionMap(const YAML::Node& section);
void RequireTimeResolutionMap(const YAML::Node& value);
void RequireModelSectionMap(const YAML::Node& section);
void RequireConnectionsList(const YAML::Node& section);
void RequireCommandsList(const YAML::Node& section);

}  // namespace TarqYamlDocument
