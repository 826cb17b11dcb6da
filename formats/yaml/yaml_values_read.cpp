// Setting attribute values from a YAML document through the exported
// setters. Every read goes through the validation layer, so a fault names
// the key and where it stands.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/string_utils.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace {

using TarqYamlValidation::CheckAllowedKeys;
using TarqYamlValidation::CheckNodeType;
using TarqYamlValidation::KeyPath;
using TarqYamlValidation::ReadKey;
using TarqYamlValidation::ReadValue;

using DoubleList = std::vector<double>;
using TextList = std::vector<std::string>;

// The setters read as many entries of the second list as the first one
// holds; a shorter second list is a fault of the document, not a read
// beyond its end.
void require_list_covers(size_t count, const std::string& counting_key, size_t size, const std::string& read_key,
                         const KeyPath& path) {
  if (size >= count) return;
  std::ostringstream where;
  TarqYamlValidation::PrintKeyPath(where, path);
  throw std::invalid_argument(
      fmt::format("YAML model issue: List \"{:s}\"{:s} holds {:d} values, but \"{:s}\" holds {:d}", read_key,
                  where.str(), size, counting_key, count));
}

// One curve of an "xy" or "xy_array" value (keys "x", "y", "ref").
struct Curve {
  DoubleList x;
  DoubleList y;
  double reference = 0;
};

// The "x" and "y" lists of a curve map, y covering x.
std::pair<DoubleList, DoubleList> read_points(const YAML::Node& map, const KeyPath& path) {
  DoubleList x = ReadKey<DoubleList>(map, "x", path);
  DoubleList y = ReadKey<DoubleList>(map, "y", path);
  require_list_covers(x.size(), "x", y.size(), "y", path);
  return {std::move(x), std::move(y)};
}

Curve read_curve(const YAML::Node& map, const KeyPath& path) {
  CheckAllowedKeys(map, {"x", "y", "ref"});
  auto [x, y] = read_points(map, path);
  const double reference = ReadKey<double>(map, "ref", path);
  return {std::move(x), std::move(y), reference};
}

// A curve of a list: one without points is written with its "ref" alone.
Curve read_listed_curve(const YAML::Node& map, const KeyPath& path) {
  CheckAllowedKeys(map, {"x", "y", "ref"});
  if (!map["x"].IsDefined() && !map["y"].IsDefined()) return {{}, {}, ReadKey<double>(map, "ref", path)};
  return read_curve(map, path);
}

// Row pointers of a list of value lists, as the setters take them.
std::vector<const double*> row_pointers(const std::vector<DoubleList>& rows) {
  std::vector<const double*> pointers;
  for (const auto& row : rows) pointers.push_back(row.data());
  return pointers;
}

std::vector<int> point_counts(const std::vector<DoubleList>& rows) {
  std::vector<int> counts;
  for (const auto& row : rows) counts.push_back(static_cast<int>(row.size()));
  return counts;
}

// What an attribute reader knows: the handle, the names for messages and
// paths, the indices for the setter.
struct Target {
  tarq_lib_system* handle;
  const std::string& type;
  const std::string& object_name;
  const std::string& attribute;
  int object;
  int index;

  KeyPath object_path() const { return {type, object_name}; }
  KeyPath attribute_path() const { return {type, object_name, attribute}; }
};

bool read_xy(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  const Curve curve = read_curve(value, t.attribute_path());
  return TarqSetXyAttribute(t.handle, t.object, t.index, curve.reference, static_cast<int>(curve.x.size()),
                            curve.x.data(), curve.y.data());
}

bool read_sy(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  CheckAllowedKeys(value, {"s", "y"});
  const TextList s = ReadKey<TextList>(value, "s", t.attribute_path());
  const DoubleList y = ReadKey<DoubleList>(value, "y", t.attribute_path());
  require_list_covers(y.size(), "y", s.size(), "s", t.attribute_path());
  std::vector<std::pair<std::string, double>> entries;
  for (size_t i = 0; i < y.size(); ++i) entries.emplace_back(UTF8toISO8859_1(s[i]), y[i]);
  return TarqSetSyAttribute(t.handle, t.object, t.index, entries);
}

// A word of a series line: ".nan" in any case is not given, ".inf" and
// "-.inf" (as the writer writes infinities) are infinite; otherwise the
// longest leading number (a plus sign allowed), the rest of the word ignored.
// Documents write numbers with a decimal point whatever the process locale,
// so the word is read by from_chars, which ignores LC_NUMERIC as the writer
// does; a number beyond the range of a double is a parsing error too.
double series_word_value(const std::string& word, const std::string& key, const KeyPath& path) {
  if (const auto special = TarqYamlValidation::YamlSpecialNumber(word)) return *special;
  std::string_view text(word);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    throw std::invalid_argument(TarqYamlValidation::ParsingErrorText<double>(word, key, path));
  }
  return value;
}

// The points of a series are read in document order; a time that does not
// come after the one before it by a whole model unit would be fitted onto
// the wrong step, or lost.
[[noreturn]] void throw_times_not_increasing(const std::string& time, const std::string& previous,
                                             const KeyPath& path) {
  std::ostringstream where;
  TarqYamlValidation::PrintKeyPath(where, path);
  throw std::invalid_argument(fmt::format(
      "YAML model issue: The times of a series must increase by whole time units, but \"{:s}\"{:s} follows "
      "\"{:s}\"",
      time, where.str(), previous));
}

// A scenario table whose header names no scenario has no column to hold its
// values: read on, it would store a series of zeros as if it were given.
std::string empty_scenario_header_text(const std::string& key, const KeyPath& path, const YAML::Mark& mark) {
  std::ostringstream text;
  text << "YAML model issue: The scenario header \"" << key << "\"";
  TarqYamlValidation::PrintKeyPath(text, path);
  text << " names no scenario (line " << mark.line + 1 << ", column " << mark.column + 1
       << "): a stochastic time series needs one column per scenario";
  return text.str();
}

bool read_time_series(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  const KeyPath path = t.attribute_path();
  bool table = false;
  size_t columns = 1;
  if (value.size() > 0) {
    const auto first = value.begin();
    const auto first_key = first->first.as<std::string>();
    const auto header = ReadValue<std::string>(first->second, first_key, path);
    if (lower_case(first_key).find("scenario") != std::string::npos) {
      table = true;
      columns = TarqYamlValidation::SplitWords(header).size();
      if (columns == 0) throw std::invalid_argument(empty_scenario_header_text(first_key, path, first->second.Mark()));
    }
  }

  std::vector<DoubleList> rows(columns);
  std::vector<int> offsets;
  std::string start;
  std::string previous_text;
  bool header_skipped = !table;
  for (const auto& entry : value) {
    if (!header_skipped) {
      header_skipped = true;
      continue;
    }
    const auto text = entry.first.as<std::string>();
    const std::string key = FromYamlTimeText(text);
    if (start.empty()) start = key;
    const int offset = IncrementsBetween(t.handle, start, key);
    if (!offsets.empty() && offset <= offsets.back()) throw_times_not_increasing(text, previous_text, path);
    offsets.push_back(offset);
    previous_text = text;
    const auto words = TarqYamlValidation::SplitWords(ReadValue<std::string>(entry.second, key, path));
    if (words.size() != columns) {
      std::string text = fmt::format(
          "YAML model issue: Expected {:d} values, but found {:d} at \"{:s}\" of \"{:s}\" of \"{:s}\" of \"{:s}\"",
          columns, words.size(), key, t.attribute, t.object_name, t.type);
      if (table) {
        text += "\nStochastic time series should have the same number of columns in each row, including the header";
      }
      throw std::invalid_argument(text);
    }
    for (size_t j = 0; j < columns; ++j) rows[j].push_back(series_word_value(words[j], key, path));
  }
  const auto pointers = row_pointers(rows);
  return TarqSetTxyAttribute(t.handle, t.object, t.index, start.c_str(), static_cast<int>(offsets.size()),
                             static_cast<int>(columns), offsets.data(), pointers.data());
}

bool read_curve_list(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Sequence, t.attribute, t.object_path());
  const KeyPath path = t.attribute_path();
  std::vector<double> references;
  std::vector<DoubleList> x;
  std::vector<DoubleList> y;
  int k = 0;
  for (const auto& element : value) {
    CheckNodeType(element, YAML::NodeType::Map, std::to_string(k++), path);
    Curve curve = read_listed_curve(element, path);
    references.push_back(curve.reference);
    x.push_back(std::move(curve.x));
    y.push_back(std::move(curve.y));
  }
  const auto counts = point_counts(x);
  const auto x_rows = row_pointers(x);
  const auto y_rows = row_pointers(y);
  return TarqSetXyArrayAttribute(t.handle, t.object, t.index, static_cast<int>(x.size()), references.data(),
                                 counts.data(), x_rows.data(), y_rows.data());
}

bool read_timed_curves(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Sequence, t.attribute, t.object_path());
  const KeyPath path = t.attribute_path();
  std::vector<std::string> times;
  std::vector<DoubleList> x;
  std::vector<DoubleList> y;
  int k = 0;
  for (const auto& element : value) {
    CheckNodeType(element, YAML::NodeType::Map, std::to_string(k++), path);
    CheckAllowedKeys(element, {"x", "y", "time"});
    auto [curve_x, curve_y] = read_points(element, path);
    times.push_back(FromYamlTimeText(ReadKey<std::string>(element, "time", path)));
    x.push_back(std::move(curve_x));
    y.push_back(std::move(curve_y));
  }
  std::vector<const char*> time_texts;
  for (const auto& time : times) time_texts.push_back(time.c_str());
  const auto counts = point_counts(x);
  const auto x_rows = row_pointers(x);
  const auto y_rows = row_pointers(y);
  return TarqSetXytAttribute(t.handle, t.object, t.index, static_cast<int>(x.size()), time_texts.data(),
                             counts.data(), x_rows.data(), y_rows.data());
}

// Sets the value by data type; false when the setter refuses or no reader
// knows the data type.
bool set_value(const Target& t, std::string_view data_type, const YAML::Node& value) {
  const KeyPath path = t.object_path();
  if (data_type == "int") {
    return TarqSetIntAttribute(t.handle, t.object, t.index, ReadValue<int>(value, t.attribute, path));
  }
  if (data_type == "double") {
    return TarqSetDoubleAttribute(t.handle, t.object, t.index, ReadValue<double>(value, t.attribute, path));
  }
  if (data_type == "string") {
    const std::string text = UTF8toISO8859_1(ReadValue<std::string>(value, t.attribute, path));
    return TarqSetStringAttribute(t.handle, t.object, t.index, std::string_view(text));
  }
  if (data_type == "int_array") {
    const auto values = ReadValue<std::vector<int>>(value, t.attribute, path);
    return TarqSetIntArrayAttribute(t.handle, t.object, t.index, std::span<const int>(values));
  }
  if (data_type == "double_array") {
    const auto values = ReadValue<DoubleList>(value, t.attribute, path);
    return TarqSetDoubleArrayAttribute(t.handle, t.object, t.index, std::span<const double>(values));
  }
  if (data_type == "string_array") {
    const auto values = ReadValue<TextList>(value, t.attribute, path);
    return TarqSetStringArrayAttribute(t.handle, t.object, t.index, std::span<const std::string>(values));
  }
  if (data_type == "xy") return read_xy(t, value);
  if (data_type == "sy") return read_sy(t, value);
  if (data_type == "xy_array") return read_curve_list(t, value);
  if (data_type == "xyt") return read_timed_curves(t, value);
  if (data_type == "txy") return read_time_series(t, value);
  return false;
}

}  // namespace

bool ReadTimeSeriesValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                         const std::string& attribute, int object, int attribute_index, const YAML::Node& value) {
  return read_time_series({handle, type, object_name, attribute, object, attribute_index}, value);
}

bool ReadCurveListValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                        const std::string& attribute, int object, int attribute_index, const YAML::Node& value) {
  return read_curve_list({handle, type, object_name, attribute, object, attribute_index}, value);
}

bool ReadTimedCurvesValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                          const std::string& attribute, int object, int attribute_index, const YAML::Node& value) {
  return read_timed_curves({handle, type, object_name, attribute, object, attribute_index}, value);
}

void ReadAttributeValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                        const std::string& attribute, const YAML::Node& value) {
  // A map whose keys are not all value keys is not a value of this system:
  // passed over without a word.
  if (value.IsMap() && !TarqYamlValidation::CheckValueMapKeys(value)) return;
  const int index = TarqGetAttributeIndex(handle, type.c_str(), attribute.c_str());
  if (!TarqAttributeIsInput(handle, index) && !handle->online_optimization) return;
  const int object = TarqGetObjectIndex(handle, type.c_str(), object_name.c_str());
  const char* data_type = TarqGetAttributeDatatype(handle, index);
  const Target target{handle, type, object_name, attribute, object, index};
  if (!set_value(target, data_type == nullptr ? "" : data_type, value)) {
    throw TarqCoreException("Unable to set attribute {:s} for {:s} {:s}", attribute, type, object_name);
  }
}

}  // namespace TarqYaml
