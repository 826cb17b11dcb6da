// Setting attribute values from a YAML document through the exported
// setters. Every read goes through the validation layer, so a fault names
// the key and where it stands.
#include <algorithm>
#include <chrono>
#include <optional>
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

#include <fmt/format.h>

#include "api/tarq_lib_system.h"
#include "core/string_utils.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_series_scan.h"
#include "formats/yaml/yaml_step_grid.h"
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

// The two lists of a curve or an "sy" value pair their entries one to one:
// lists of other lengths would leave entries of the longer one unread.
void require_same_length(size_t count, const std::string& counting_key, size_t size, const std::string& read_key,
                         const KeyPath& path) {
  if (size == count) return;
  std::ostringstream where;
  TarqYamlValidation::PrintKeyPath(where, path);
  throw std::invalid_argument(
      fmt::format("YAML model issue: List \"{:s}\"{:s} holds {:d} values, but \"{:s}\" holds {:d}; the two lists "
                  "pair their values one to one",
                  read_key, where.str(), size, counting_key, count));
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
  require_same_length(x.size(), "x", y.size(), "y", path);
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
  // How messages name the attribute: "inflow" of reservoir "Lake".
  std::string named() const {
    return fmt::format("\"{:s}\" of {:s} \"{:s}\"", attribute, type, ISO8859_1toUTF8(object_name));
  }
  // A text of the value in the library's 8-bit text, refused when it holds
  // a character the library cannot hold.
  std::string library_text(const std::string& utf8) const {
    return TarqYamlValidation::LibraryText(utf8, "in the value of " + named());
  }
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
    require_same_length(y.size(), "y", s.size(), "s", t.attribute_path());
    for (size_t i = 0; i < y.size(); ++i) entries.emplace_back(t.library_text(s[i]), y[i]);
  } else {
    for (const auto& entry : value) {
      const std::string name = entry.first.as<std::string>();
      entries.emplace_back(t.library_text(name), ReadValue<double>(entry.second, name, t.attribute_path()));
    }
  }
  return TarqSetSyAttribute(t.handle, t.object, t.index, entries);
}

// A word of a series line: ".nan" in any case is not given, ".inf" and
// "-.inf" (as the writer writes infinities) are infinite; otherwise a whole
// decimal number (a plus sign allowed). A word that holds more than the
// number ("12abc", "30x", a decimal comma "35,5") is refused, not read as
// its leading number. Documents write numbers with a decimal point whatever
// the process locale, so the word is read by from_chars, which ignores
// LC_NUMERIC as the writer does; a number beyond the range of a double is a
// parsing error too. `key_of` gives the point's key for the message.
template <typename KeyOf>
double series_word_value(const std::string& word, const KeyOf& key_of, const KeyPath& path) {
  if (const auto special = TarqYamlValidation::YamlSpecialNumber(word)) return *special;
  std::string_view text(word);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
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

// The points of a series, entry by entry, from a yaml-cpp map or from a
// block read straight from the text: both give the same texts, so both
// meet the same checks and messages.
class SeriesPoints {
 public:
  explicit SeriesPoints(const Target& t) : t_(t), path_(t.attribute_path()) {}

  const KeyPath& path() const { return path_; }
  bool table() const { return table_; }

  // The first entry: a scenario table's header, or an ordinary point read
  // again by Add. A key that speaks of a scenario but is not the header as
  // written (nine blanks, then "Scenario #") is refused, not read as a time.
  void First(const std::string& key, const std::string& header, const YAML::Mark& mark) {
    if (lower_case(key).find("scenario") == std::string::npos) return;
    if (key != ScenarioHeaderKey()) {
      throw std::invalid_argument(fmt::format(
          "YAML model issue: The key \"{:s}\" of {:s} is no scenario header: a table's header key is nine blanks "
          "followed by \"Scenario #\"{:s}",
          key, t_.named(), TarqYamlValidation::PlaceText(mark)));
    }
    table_ = true;
    const std::vector<std::string> words = TarqYamlValidation::SplitWords(header);
    if (words.empty()) {
      throw std::invalid_argument(fmt::format(
          "YAML model issue: The scenario header \"{:s}\" of {:s} names no scenario: a stochastic time series needs "
          "one column per scenario{:s}",
          key, t_.named(), TarqYamlValidation::PlaceText(mark)));
    }
    columns_ = words.size();
    scenario_of_column_ = TarqYamlValidation::AtPlace(mark, [&] { return TarqYamlValidation::ScenarioHeaderColumns(words, t_.named()); });
    rows_.assign(columns_, DoubleList{});
  }

  // Reads the time of a point's key text, checked against the one before.
  void Time(const std::string& text, const YAML::Mark& mark) {
    written_ = WrittenYamlTime(text);
    key_known_ = !written_;
    if (!written_) key_ = key_text(text, mark);
    if (start_.empty()) {
      start_ = Key();
      start_time_ = TarqTimeDetail::parse_tarq_timeformat(start_);
      increment_seconds_ = ModelIncrementSeconds(t_.handle);
      grid_.emplace(t_.handle, start_time_);
    }
    const auto between = std::chrono::duration_cast<std::chrono::seconds>(
        (written_ ? *written_ : TarqTimeDetail::parse_tarq_timeformat(key_)) - start_time_);
    const std::int64_t increments = between.count() / increment_seconds_;
    const int offset = increments >= std::numeric_limits<int>::min() && increments <= std::numeric_limits<int>::max()
                           ? static_cast<int>(increments)
                           : IncrementsIn(between, increment_seconds_, start_, Key());
    if (!offsets_.empty() && offset <= offsets_.back()) {
      TarqYamlValidation::AtPlace(mark, [&] { throw_times_not_increasing(text, previous_text_, path_); });
    }
    grid_->Note(offsets_.size(), offset, between.count(), text, mark);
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
  void Values(const std::string& text, const YAML::Mark& mark) {
    TarqYamlValidation::AtPlace(mark, [&] { read_values(text); });
  }

  // Sets the series; then warns of every point that is not at the start of
  // a time step of the model, saying where its value went.
  bool Set() {
    const auto pointers = row_pointers(rows_);
    const bool set =
        TarqSetTxyAttribute(t_.handle, t_.object, t_.index, start_.c_str(), static_cast<int>(offsets_.size()),
                            static_cast<int>(columns_), offsets_.data(), pointers.data());
    if (set && grid_) grid_->Warn(t_.named(), offsets_);
    return set;
  }

 private:
  // A key that is no YAML time text is refused by name, object and place:
  // a date without seconds, an ISO "T" between date and time, a stray key.
  std::string key_text(const std::string& text, const YAML::Mark& mark) const {
    try {
      return FromYamlTimeText(text);
    } catch (const TarqTimeDetail::ParseTimeException&) {
      throw TarqTimeDetail::ParseTimeException(fmt::format(
          "YAML model issue: The key \"{:s}\" of {:s} is no time of the form \"2024-01-01 00:00:00\" (a date, one "
          "blank, hours, minutes and seconds){:s}",
          text, t_.named(), TarqYamlValidation::PlaceText(mark)));
    }
  }

  void read_values(const std::string& text) {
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
      const size_t row = table_ ? scenario_of_column_[j] : j;
      rows_[row].push_back(series_word_value(words[j], [this]() -> const std::string& { return Key(); }, path_));
    }
  }

  const Target& t_;
  const KeyPath path_;
  bool table_ = false;
  size_t columns_ = 1;
  std::vector<size_t> scenario_of_column_;
  std::vector<DoubleList> rows_ = std::vector<DoubleList>(1);
  std::vector<int> offsets_;
  std::optional<StepGridCheck> grid_;
  std::string previous_text_;
  std::optional<TarqTimeDetail::TimePoint> written_;
  bool key_known_ = false;
  std::string key_;
  std::string start_;
  TarqTimeDetail::TimePoint start_time_;
  std::int64_t increment_seconds_ = 1;
};

// The place of entry i of a block read from the text: one entry per line.
YAML::Mark block_entry_mark(const ScannedSeries& block, size_t i) {
  YAML::Mark mark;
  mark.line = block.first_value_line + static_cast<int>(i);
  mark.column = static_cast<int>(block.indent);
  return mark;
}

bool read_time_series(const Target& t, const YAML::Node& value) {
  CheckNodeType(value, YAML::NodeType::Map, t.attribute, t.object_path());
  SeriesPoints points(t);
  if (value.size() > 0) {
    const auto first = value.begin();
    const auto first_key = first->first.as<std::string>();
    const auto header = ReadValue<std::string>(first->second, first_key, points.path());
    points.First(first_key, header, first->first.Mark());
  }
  bool header_skipped = !points.table();
  for (const auto& entry : value) {
    if (!header_skipped) {
      header_skipped = true;
      continue;
    }
    points.Time(entry.first.as<std::string>(), entry.first.Mark());
    points.Values(ReadValue<std::string>(entry.second, points.Key(), points.path()), entry.first.Mark());
  }
  return points.Set();
}

// The same for a block read from the text; it has entries.
bool read_scanned_time_series(const Target& t, const ScannedSeries& block) {
  SeriesPoints points(t);
  size_t at = 0;
  const auto [first_key, header] = block.Entry(at);
  points.First(std::string(first_key), std::string(header), block_entry_mark(block, 0));
  if (!points.table()) at = 0;
  std::string text;
  std::string values;
  for (size_t i = points.table() ? 1 : 0; i < block.count; ++i) {
    const auto [key, value] = block.Entry(at);
    text.assign(key);
    values.assign(value);
    const YAML::Mark mark = block_entry_mark(block, i);
    points.Time(text, mark);
    points.Values(values, mark);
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
    Curve curve = TarqYamlValidation::AtPlace(element.Mark(), [&] {
      CheckNodeType(element, YAML::NodeType::Map, std::to_string(k++), path);
      return read_listed_curve(element, path);
    });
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
    TarqYamlValidation::AtPlace(element.Mark(), [&] {
      CheckNodeType(element, YAML::NodeType::Map, std::to_string(k++), path);
      CheckAllowedKeys(element, {"x", "y", "time"});
      auto [curve_x, curve_y] = read_points(element, path);
      times.push_back(FromYamlTimeText(ReadKey<std::string>(element, "time", path)));
      x.push_back(std::move(curve_x));
      y.push_back(std::move(curve_y));
    });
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
    const std::string text = t.library_text(ReadValue<std::string>(value, t.attribute, path));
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
    TextList values = ReadValue<TextList>(value, t.attribute, path);
    for (std::string& text : values) text = t.library_text(text);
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

namespace {

// The attribute's index; an unknown name is refused naming the object too.
int attribute_index(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                    const std::string& attribute) {
  try {
    return TarqGetAttributeIndex(handle, type.c_str(), attribute.c_str());
  } catch (const TarqCoreException& error) {
    throw TarqCoreException("{:s}, given for {:s} \"{:s}\"", error.what(), type, ISO8859_1toUTF8(object_name));
  }
}

// Whether a value holds nothing the setters could store: an empty list or
// map, or a curve (or list of curves) without points.
bool holds_no_points(const YAML::Node& value) {
  if ((value.IsMap() || value.IsSequence()) && value.size() == 0) return true;
  if (value.IsMap()) {
    const YAML::Node x = value[std::string(kCurveXKey)];
    return x.IsDefined() && x.IsSequence() && x.size() == 0;
  }
  if (value.IsSequence()) {
    for (const auto& element : value) {
      if (!holds_no_points(element)) return false;
    }
    return true;
  }
  return false;
}

// Why a setter refused the value: what it said (TARQ_refuse_call), else
// what the value lacks.
std::string refusal_reason(tarq_lib_system* handle, const YAML::Node& value) {
  if (!handle->last_refusal.empty()) return handle->last_refusal;
  if (value.IsNull()) return "no value is given";
  if (holds_no_points(value)) return "the value is empty";
  return "the library refused the value";
}

// A fault of a value that names neither the attribute nor the object gets
// both, so that every refusal says what it refused.
[[noreturn]] void rethrow_naming(const Target& t) {
  try {
    throw;
  } catch (const std::exception& error) {
    const std::string text = error.what();
    if (text.find('"' + t.attribute + '"') != std::string::npos &&
        text.find('"' + ISO8859_1toUTF8(t.object_name) + '"') != std::string::npos) {
      throw;
    }
    TarqYamlValidation::RethrowWithSuffix(" (in the value of " + t.named() + ")");
  }
}

}  // namespace

bool ReadAttributeValue(tarq_lib_system* handle, const std::string& type, const std::string& object_name,
                        const std::string& attribute, const YAML::Node& value) {
  // A block read from the text stands for a map of a time-series attribute.
  const ScannedSeries* block = SeriesScan::Find(value);
  const int index = attribute_index(handle, type, object_name, attribute);
  const char* data_type = index >= 0 ? TarqGetAttributeDatatype(handle, index) : nullptr;
  // An internal attribute (a setting the library keeps for itself, such as
  // the PQ-curve convexity switches) never appears in a written document: one
  // written by hand would be ignored without a word, so it is refused.
  if (index >= 0 && !handle->online_optimization && !TarqAttributeIsInput(handle, index) &&
      !TarqAttributeIsOutput(handle, index)) {
    throw TarqCoreException("YAML model issue: Attribute {:s} of {:s} {:s} is internal to the library; a model cannot "
                            "set it",
                            attribute, type, ISO8859_1toUTF8(object_name));
  }
  // A result is no input: outside online optimisation it is not read.
  if (!TarqAttributeIsInput(handle, index) && !handle->online_optimization) return false;
  const int object = TarqGetObjectIndex(handle, type.c_str(), object_name.c_str());
  const Target target{handle, type, object_name, attribute, object, index};
  handle->last_refusal.clear();
  bool set = false;
  try {
    set = block != nullptr ? read_scanned_time_series(target, *block)
                           : set_value(target, data_type == nullptr ? "" : data_type, value);
  } catch (const std::exception&) {
    rethrow_naming(target);
  }
  if (!set) {
    throw TarqCoreException("Unable to set attribute {:s} for {:s} {:s}: {:s}", attribute, type,
                            ISO8859_1toUTF8(object_name), ISO8859_1toUTF8(refusal_reason(handle, value)));
  }
  return true;
}

}  // namespace TarqYaml
