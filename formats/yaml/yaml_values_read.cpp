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
#include <string_view>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/string_utils.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_series_scan.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "formats/yaml/yaml_written_time.h"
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

// Whether a map holds nothing but the keys "s" and "y" of the written form.
bool is_s_y_map(const YAML::Node& value) {
  for (const auto& entry : value) {
    const std::string key = entry.first.as<std::string>();
    if (key != "s" && key != "y") return false;
  }
  return true;
}

// An "sy" value: the written form {s: [names], y: [numbers]}, or the natural
// one mapping each name to its number ({L1: 0.5, L2: -0.5}), in document
// order.
bool read_sy(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  std::vector<std::pair<std::string, double>> entries;
  if (is_s_y_map(value)) {
    const TextList s = ReadKey<TextList>(value, "s", t.attribute_path());
    const DoubleList y = ReadKey<DoubleList>(value, "y", t.attribute_path());
    require_list_covers(y.size(), "y", s.size(), "s", t.attribute_path());
    for (size_t i = 0; i < y.size(); ++i) entries.emplace_back(UTF8toISO8859_1(s[i]), y[i]);
  } else {
    for (const auto& entry : value) {
      const std::string name = entry.first.as<std::string>();
      entries.emplace_back(UTF8toISO8859_1(name), ReadValue<double>(entry.second, name, t.attribute_path()));
    }
  }
  return TarqSetSyAttribute(t.handle, t.object, t.index, entries);
}

// A word of a series line: ".nan" in any case is not given, ".inf" and
// "-.inf" (as the writer writes infinities) are infinite; otherwise the
// longest leading number (a plus sign allowed), the rest of the word ignored.
// Documents write numbers with a decimal point whatever the process locale,
// so the word is read by from_chars, which ignores LC_NUMERIC as the writer
// does; a number beyond the range of a double is a parsing error too.
// `key_of` gives the point's key for the message.
template <typename KeyOf>
double series_word_value(const std::string& word, const KeyOf& key_of, const KeyPath& path) {
  if (const auto special = TarqYamlValidation::YamlSpecialNumber(word)) return *special;
  std::string_view text(word);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    throw std::invalid_argument(TarqYamlValidation::ParsingErrorText<double>(word, key_of(), path));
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

// The points of a series, entry by entry, from a yaml-cpp map or from a
// block read straight from the text: both give the same texts, so both
// meet the same checks and messages.
class SeriesPoints {
 public:
  explicit SeriesPoints(const Target& t) : t_(t), path_(t.attribute_path()) {}

  const KeyPath& path() const { return path_; }
  bool table() const { return table_; }

  // The first entry: a scenario table's header, or an ordinary point read
  // again by Add. `mark` gives the place of the header's value.
  template <typename MarkOf>
  void First(const std::string& key, const std::string& header, const MarkOf& mark) {
    if (lower_case(key).find("scenario") == std::string::npos) return;
    table_ = true;
    columns_ = TarqYamlValidation::SplitWords(header).size();
    if (columns_ == 0) throw std::invalid_argument(empty_scenario_header_text(key, path_, mark()));
    rows_.assign(columns_, DoubleList{});
  }

  // Reads the time of a point's key text, checked against the one before.
  void Time(const std::string& text) {
    written_ = WrittenYamlTime(text);
    key_known_ = !written_;
    if (!written_) key_ = FromYamlTimeText(text);
    if (start_.empty()) {
      start_ = Key();
      start_time_ = TarqTimeDetail::parse_tarq_timeformat(start_);
      increment_seconds_ = ModelIncrementSeconds(t_.handle);
    }
    int offset = 0;
    if (written_) {
      // A written time reads back from its 17-digit text as itself; the
      // text is made only for a message.
      const auto between = std::chrono::duration_cast<std::chrono::seconds>(*written_ - start_time_);
      const std::int64_t increments = between.count() / increment_seconds_;
      offset = increments >= std::numeric_limits<int>::min() && increments <= std::numeric_limits<int>::max()
                   ? static_cast<int>(increments)
                   : IncrementsIn(between, increment_seconds_, start_, Key());
    } else {
      offset = IncrementsBetween(t_.handle, start_, key_);
    }
    if (!offsets_.empty() && offset <= offsets_.back()) throw_times_not_increasing(text, previous_text_, path_);
    offsets_.push_back(offset);
    previous_text_ = text;
  }

  // The 17-digit time text of the point Time read.
  const std::string& Key() {
    if (!key_known_) key_ = TarqTimeDetail::to_tarq_timeformat(*written_);
    key_known_ = true;
    return key_;
  }

  // The values of the point whose time Time read.
  void Values(const std::string& text) {
    const auto words = TarqYamlValidation::SplitWords(text);
    if (words.size() != columns_) {
      std::string message = fmt::format(
          "YAML model issue: Expected {:d} values, but found {:d} at \"{:s}\" of \"{:s}\" of \"{:s}\" of \"{:s}\"",
          columns_, words.size(), Key(), t_.attribute, t_.object_name, t_.type);
      if (table_) {
        message +=
            "\nStochastic time series should have the same number of columns in each row, including the header";
      }
      throw std::invalid_argument(message);
    }
    for (size_t j = 0; j < columns_; ++j) {
      rows_[j].push_back(series_word_value(words[j], [this]() -> const std::string& { return Key(); }, path_));
    }
  }

  bool Set() const {
    const auto pointers = row_pointers(rows_);
    return TarqSetTxyAttribute(t_.handle, t_.object, t_.index, start_.c_str(), static_cast<int>(offsets_.size()),
                               static_cast<int>(columns_), offsets_.data(), pointers.data());
  }

 private:
  const Target& t_;
  const KeyPath path_;
  bool table_ = false;
  size_t columns_ = 1;
  std::vector<DoubleList> rows_ = std::vector<DoubleList>(1);
  std::vector<int> offsets_;
  std::optional<TarqTimeDetail::TimePoint> written_;
  bool key_known_ = false;
  std::string key_;
  std::string start_;
  TarqTimeDetail::TimePoint start_time_;
  std::int64_t increment_seconds_ = 1;
  std::string previous_text_;
};

bool read_time_series(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  SeriesPoints points(t);
  if (value.size() > 0) {
    const auto first = value.begin();
    const auto first_key = first->first.as<std::string>();
    const auto header = ReadValue<std::string>(first->second, first_key, points.path());
    points.First(first_key, header, [&] { return first->second.Mark(); });
  }
  bool header_skipped = !points.table();
  for (const auto& entry : value) {
    if (!header_skipped) {
      header_skipped = true;
      continue;
    }
    points.Time(entry.first.as<std::string>());
    points.Values(ReadValue<std::string>(entry.second, points.Key(), points.path()));
  }
  return points.Set();
}

// The same for a block read from the text; it has entries.
bool read_scanned_time_series(const Target& t, const ScannedSeries& block) {
  SeriesPoints points(t);
  size_t at = 0;
  const auto [first_key, header] = block.Entry(at);
  points.First(std::string(first_key), std::string(header), [&] {
    YAML::Mark mark;
    mark.line = block.first_value_line;
    mark.column = block.first_value_column;
    return mark;
  });
  if (!points.table()) at = 0;
  std::string text;
  std::string values;
  for (size_t i = points.table() ? 1 : 0; i < block.count; ++i) {
    const auto [key, value] = block.Entry(at);
    text.assign(key);
    values.assign(value);
    points.Time(text);
    points.Values(values);
  }
  return points.Set();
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

bool all_value_keys(const ScannedSeries& block) {
  size_t at = 0;
  for (size_t i = 0; i < block.count; ++i) {
    const std::string_view key = block.Entry(at).first;
    if (!WrittenYamlTime(key) && !TarqYamlValidation::IsReservedValueKey(key)) return false;
  }
  return true;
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
  // passed over without a word. A block read from the text stands for a map
  // of a time-series attribute.
  // The keys of an "sy" value's natural form are names: it is read as
  // that attribute's value, not passed over.
  const ScannedSeries* block = SeriesScan::Find(value);
  const int index = TarqGetAttributeIndex(handle, type.c_str(), attribute.c_str());
  const char* data_type = index >= 0 ? TarqGetAttributeDatatype(handle, index) : nullptr;
  const bool name_map = block == nullptr && value.IsMap() && data_type != nullptr && std::string_view(data_type) == "sy";
  if (!name_map &&
      (block != nullptr ? !all_value_keys(*block) : value.IsMap() && !TarqYamlValidation::CheckValueMapKeys(value))) {
    return;
  }
  // An internal attribute (a setting the library keeps for itself, such as
  // the PQ-curve convexity switches) never appears in a written document: one
  // written by hand would be ignored without a word, so it is refused.
  if (index >= 0 && !handle->online_optimization && !TarqAttributeIsInput(handle, index) &&
      !TarqAttributeIsOutput(handle, index)) {
    throw TarqCoreException("YAML model issue: Attribute {:s} of {:s} {:s} is internal to the library; a model cannot "
                            "set it",
                            attribute, type, object_name);
  }
  if (!TarqAttributeIsInput(handle, index) && !handle->online_optimization) return;
  const int object = TarqGetObjectIndex(handle, type.c_str(), object_name.c_str());
  const Target target{handle, type, object_name, attribute, object, index};
  const bool set = block != nullptr ? read_scanned_time_series(target, *block)
                                    : set_value(target, data_type == nullptr ? "" : data_type, value);
  if (!set) {
    throw TarqCoreException("Unable to set attribute {:s} for {:s} {:s}", attribute, type, object_name);
  }
}

}  // namespace TarqYaml
