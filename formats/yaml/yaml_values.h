// The value of one attribute in a YAML model document, by data type, in both
// directions: EmitAttributeValue reads an attribute through the exported
// getters and writes it into the object's node; ReadAttributeValue takes the
// value node of an attribute key and sets the attribute through the exported
// setters. Numbers are written as the shortest texts that read back as the
// same double, at most 17 significant digits (".nan" for not
// given), time stamps as YAML time texts ("2024-01-01 00:00:00"), series with
// several scenarios as a table of fixed-width columns under a header key.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <string>
#include <string_view>

class tarq_lib_system;

namespace TarqYaml {

// ---- Texts ----

// The keys of the curve forms: "xy" and each curve of "xy_array" are maps of
// "ref", "x" and "y"; each curve of "xyt" a map of "time", "x" and "y".
inline constexpr std::string_view kCurveReferenceKey = "ref";
inline constexpr std::string_view kCurveXKey = "x";
inline constexpr std::string_view kCurveYKey = "y";
inline constexpr std::string_view kCurveTimeKey = "time";

// ".nan" for NaN or `missing`, ".inf" and "-.inf" for the infinities, else
// the general form with `precision` significant digits (printf "%.*g").
std::string YamlNumberText(double value, int precision, double missing);
// The same text appended to `out`: no string of its own per number.
void AppendYamlNumberText(double value, int precision, double missing, std::string& out);
// The text documents write: the shortest that reads back as the same double
// (at most 17 significant digits), in the general form of "%.14g" for a
// value of at most 14 digits and with as many digits as it needs beyond;
// the special values as above.
std::string YamlExactNumberText(double value, double missing);
void AppendYamlExactNumberText(double value, double missing, std::string& out);
// Decimal digits with a leading minus sign for a negative value. Numbers
// are handed to yaml-cpp as texts: its own conversion writes through a
// stream in the process locale, which may group digits ("1.234").
std::string YamlIntegerText(long long value);
// 17-digit time text to YAML time text and back; an unreadable text throws
// TarqTimeDetail::ParseTimeException.
std::string ToYamlTimeText(std::string_view tarq_time);
std::string FromYamlTimeText(std::string_view yaml_time);
// Nine blanks and "Scenario #": the first key of a series table, as wide as
// a YAML time text without milliseconds.
std::string ScenarioHeaderKey();

// ---- Emitting ----
//
// The target nodes are taken by value: a yaml-cpp node is a handle, so the
// writes land in the caller's tree. Pass an entry of a tree (root["model"],
// object_node[name]) or a node made with a type (YAML::Node(NodeType::Map)); a
// default-constructed YAML::Node has no storage yet, and a copy of it would
// receive the writes alone.

// Writes the attribute under the key attribute_name into object_node, or
// nothing when there is no value to write. compress_txy leaves out series
// points that repeat the previous value. An unknown data type throws
// std::invalid_argument.
void EmitAttributeValue(tarq_lib_system* handle, YAML::Node object_node, const std::string& attribute_name,
                        std::string_view data_type, int object, int attribute, bool compress_txy);
// n values keyed by the YAML time texts of the model start plus
// offsets[i] * increment seconds. With compress, a value whose text repeats
// the last written one is left out, except at offsets up to 0. Points with
// one key leave one entry, the later value at the first place. The map
// receives these entries in place of anything it held.
void EmitTimeValueMap(tarq_lib_system* handle, YAML::Node map, int n, const int* offsets, const double* values,
                      std::int64_t increment, bool compress);
// The table form of a series of m >= 2 scenarios: values[s][i] is scenario s
// at point i. With compress, a row equal to the last kept one is left out.
// Keys and the map as for EmitTimeValueMap.
void EmitScenarioTable(tarq_lib_system* handle, YAML::Node map, int n, int m, const int* offsets,
                       const double* const* values, std::int64_t increment, bool compress);

// ---- Reading ----

// Sets the attribute of the object (its name in ISO-8859-1) from the value
// node and answers true, or answers false for an output attribute outside
// online-optimisation mode, which is not read. Every fault throws, naming
// the attribute and the object: a map value with a key that is no key of
// its data type (a time without seconds, an ISO time, a stray key), a
// number followed by other characters, a scenario header out of form, lists
// of a curve or an "sy" value of different lengths, a text holding a
// character beyond U+00FF; "Unable to set attribute ..." says why the
// setter refused. Attributes set before stay set. A series point that is
// not at the start of a time step is read with a numbered warning of where
// its value went.
bool ReadAttributeValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                        const std::string& attribute, const YAML::Node& value);

// The readers of the three compound data types; each answers the setter's
// result.
bool ReadTimeSeriesValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                         const std::string& attribute, int object, int attribute_index, const YAML::Node& value);
bool ReadCurveListValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                        const std::string& attribute, int object, int attribute_index, const YAML::Node& value);
bool ReadTimedCurvesValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                          const std::string& attribute, int object, int attribute_index, const YAML::Node& value);

}  // namespace TarqYaml
