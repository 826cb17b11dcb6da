// Writing attribute values into a YAML document, read through the exported
// getters.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/text_encoding.h"
#include "core/time/time_detail.h"
#include "core/values/not_given.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_series_blocks.h"
#include "formats/yaml/yaml_series_clock.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace {

// Every number of a document: the shortest text that reads back as the same
// double, 1e40 not given.
std::string number_text(double value) { return YamlExactNumberText(value, kValueNotGiven); }

std::string key_text(std::string_view key) { return std::string(key); }

// Appends the n points of a curve to the "x" and "y" lists of its map node.
void write_points(YAML::Node curve, int n, const double* x, const double* y) {
  for (int i = 0; i < n; ++i) {
    curve[key_text(kCurveXKey)].push_back(number_text(x[i]));
    curve[key_text(kCurveYKey)].push_back(number_text(y[i]));
  }
}

// ---- Values as blocks ----
//
// While the document's blocks are collected, the list and curve values are
// written as the block lines yaml-cpp would write for their nodes (see
// yaml_series_blocks.h): a map or list at the attribute's key, its lines
// indented within the block, each nested collection two blanks deeper than
// its key.

// The curve keys as yaml-cpp writes them.
struct WrittenCurveKeys {
  std::string reference = WrittenKey(kCurveReferenceKey);
  std::string x = WrittenKey(kCurveXKey);
  std::string y = WrittenKey(kCurveYKey);
  std::string time = WrittenKey(kCurveTimeKey);
};

const WrittenCurveKeys& written_curve_keys() {
  static const WrittenCurveKeys keys;
  return keys;
}

// A block under construction, with a scratch text for its numbers.
struct ValueBlock {
  std::string lines;
  std::string text;

  const std::string& number(double value) {
    text.clear();
    AppendYamlExactNumberText(value, kValueNotGiven, text);
    return text;
  }

  // The list items of n numbers at `indent`.
  bool numbers(size_t indent, const double* values, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!AppendListItem(indent, number(values[i]), lines)) return false;
    }
    return true;
  }

  // The "x" and "y" lists of a curve's map at `indent`; nothing for no
  // points, whose tree gets no list either.
  bool points(size_t indent, const double* x, const double* y, size_t n) {
    if (n == 0) return true;
    const WrittenCurveKeys& keys = written_curve_keys();
    return AppendMapEntry(indent, false, keys.x, {}, lines) && numbers(indent + 2, x, n) &&
           AppendMapEntry(indent, false, keys.y, {}, lines) && numbers(indent + 2, y, n);
  }

  // Hands the block to the open collection in place of the value at the
  // key; false, with nothing taken, when it is empty or a line failed.
  bool take(bool written, SeriesBlocks* blocks, YAML::Node object_node, const std::string& name) {
    if (!written || lines.empty()) return false;
    // The block is held until the document is spliced: it gives back the
    // room its growth left over.
    if (lines.capacity() > lines.size() + lines.size() / 8) lines.shrink_to_fit();
    blocks->TakeBlock(std::move(lines), object_node[name]);
    return true;
  }
};

// The clock of a series' points, counted from the model start.
SeriesClock series_clock(tarq_lib_system* handle, const PointTimes& times) {
  return SeriesClock(TarqTimeDetail::parse_tarq_timeformat(ModelStartTime17(handle)), times);
}

// The entries of a series map in the order their keys first come; an entry
// whose key is there already replaces that entry's value in place. Looking a
// key up in a yaml-cpp map scans all its keys, so the map node is filled
// only once every key is known to be new to it.
class SeriesEntries {
 public:
  explicit SeriesEntries(size_t expected) { entries_.reserve(expected); }

  void set(std::string key, std::string value) {
    // While the keys come in ascending order (points in time order) the last
    // one is the greatest, so a key above it is new without a look-up.
    if (position_.empty() && (entries_.empty() || key > entries_.back().first)) {
      entries_.emplace_back(std::move(key), std::move(value));
      return;
    }
    index_keys();
    const auto [found, added] = position_.try_emplace(key, entries_.size());
    if (added) {
      entries_.emplace_back(std::move(key), std::move(value));
    } else {
      entries_[found->second].second = std::move(value);
    }
  }

  // Gives the map node these entries, in place of what it held: built apart
  // and assigned, so that a map entry not yet defined in its parent (such
  // as object_node[name]) becomes defined there. While the document's
  // series blocks are collected, the map gets the placeholder of its block.
  void write_into(YAML::Node map) const {
    SeriesBlocks* blocks = SeriesBlocks::Open();
    if (blocks != nullptr && blocks->Take(entries_, map)) return;
    YAML::Node filled(YAML::NodeType::Map);
    for (const auto& [key, value] : entries_) filled.force_insert(key, value);
    map = filled;
  }

 private:
  // From the first key out of order on, every key is looked up by its text.
  void index_keys() {
    if (!position_.empty()) return;
    for (size_t i = 0; i < entries_.size(); ++i) position_.emplace(entries_[i].first, i);
  }

  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, size_t> position_;
};

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void write_time_value_map(tarq_lib_system* handle, YAML::Node map, int n, const PointTimes& times,
                          const double* values, bool compress);
void write_scenario_table(tarq_lib_system* handle, YAML::Node map, int n, int m, const PointTimes& times,
                          const double* const* values, bool compress);

void emit_int(tarq_lib_system* handle, YAML::Node key, int object, int attribute) {
  int value = 0;
  TarqGetIntAttribute(handle, object, attribute, value);
  key = YamlIntegerText(value);
}

void emit_double(tarq_lib_system* handle, YAML::Node key, int object, int attribute) {
  double value = 0;
  TarqGetDoubleAttribute(handle, object, attribute, value);
  key = number_text(value);
}

void emit_string(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object,
                 int attribute) {
  std::string text;
  if (TarqGetStringAttribute(handle, object, attribute, text)) object_node[name] = ISO8859_1toUTF8(text);
}

void emit_int_array(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object,
                    int attribute) {
  const auto values = TarqGetIntArrayAttribute(handle, object, attribute);
  if (!values) return;
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    ValueBlock block;
    bool written = true;
    for (const int value : *values) written = written && AppendListItem(0, YamlIntegerText(value), block.lines);
    if (block.take(written, blocks, object_node, name)) return;
  }
  for (const int value : *values) object_node[name].push_back(YamlIntegerText(value));
}

void emit_double_array(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object,
                       int attribute) {
  const auto values = TarqGetDoubleArrayAttribute(handle, object, attribute);
  if (!values) return;
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    ValueBlock block;
    if (block.take(block.numbers(0, values->data(), values->size()), blocks, object_node, name)) return;
  }
  for (const double value : *values) object_node[name].push_back(number_text(value));
}

void emit_xy(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object, int attribute) {
  int n = 0;
  TarqGetXyAttributeNPoints(handle, object, attribute, n);
  if (n <= 0) return;
  double reference = 0;
  std::vector<double> x(static_cast<size_t>(n));
  std::vector<double> y(static_cast<size_t>(n));
  if (!TarqGetXyAttribute(handle, object, attribute, reference, n, x.data(), y.data())) return;
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    ValueBlock block;
    const bool written = AppendMapEntry(0, false, written_curve_keys().reference, block.number(reference),
                                        block.lines) &&
                         block.points(0, x.data(), y.data(), x.size());
    if (block.take(written, blocks, object_node, name)) return;
  }
  YAML::Node curve = object_node[name];
  curve[key_text(kCurveReferenceKey)] = number_text(reference);
  write_points(curve, n, x.data(), y.data());
}

void emit_sy(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object, int attribute) {
  // The container form hands out each text whole, however long.
  std::vector<std::pair<std::string, double>> entries;
  if (!TarqGetSyAttribute(handle, object, attribute, entries) || entries.empty()) return;
  YAML::Node table = object_node[name];
  for (const auto& [text, value] : entries) {
    table["s"].push_back(ISO8859_1toUTF8(text));
    table["y"].push_back(number_text(value));
  }
}

void emit_xy_array(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object,
                   int attribute) {
  int curves = 0;
  int largest = 0;
  if (!TarqGetXyArrayDimensions(handle, object, attribute, curves, largest) || curves <= 0) return;
  const auto c = static_cast<size_t>(curves);
  const auto p = static_cast<size_t>(std::max(largest, 0));
  std::vector<double> references(c);
  std::vector<int> counts(c);
  std::vector<std::vector<double>> x(c, std::vector<double>(p));
  std::vector<std::vector<double>> y(c, std::vector<double>(p));
  std::vector<double*> x_rows(c);
  std::vector<double*> y_rows(c);
  for (size_t i = 0; i < c; ++i) {
    x_rows[i] = x[i].data();
    y_rows[i] = y[i].data();
  }
  if (!TarqGetXyArrayAttribute(handle, object, attribute, curves, references.data(), counts.data(), x_rows.data(),
                               y_rows.data())) {
    return;
  }
  const auto points_of = [&](size_t i) { return std::clamp(counts[i], 0, static_cast<int>(p)); };
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    ValueBlock block;
    bool written = true;
    for (size_t i = 0; i < c && written; ++i) {
      written = AppendMapEntry(0, true, written_curve_keys().reference, block.number(references[i]), block.lines) &&
                block.points(2, x_rows[i], y_rows[i], static_cast<size_t>(points_of(i)));
    }
    if (block.take(written, blocks, object_node, name)) return;
  }
  for (size_t i = 0; i < c; ++i) {
    YAML::Node curve;
    curve[key_text(kCurveReferenceKey)] = number_text(references[i]);
    write_points(curve, points_of(i), x_rows[i], y_rows[i]);
    object_node[name].push_back(curve);
  }
}

void emit_txy(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object, int attribute,
              bool compress) {
  std::array<char, 18> start{};
  int n = 0;
  int m = 0;
  TarqGetTxyAttributeDimensions(handle, object, attribute, start.data(), n, m);
  if (n <= 0 || m <= 0) return;
  const std::int64_t increment = TarqYamlApiHelper::GetTxyTimeIncrementSeconds(handle, object, attribute);
  std::vector<int> offsets(static_cast<size_t>(n));
  std::vector<std::vector<double>> rows(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n)));
  std::vector<double*> row_pointers;
  for (auto& row : rows) row_pointers.push_back(row.data());
  if (!TarqGetTxyAttribute(handle, object, attribute, n, m, offsets.data(), row_pointers.data())) return;
  // History times come in their own unit, whatever the series' unit is.
  const PointTimes times{offsets.data(), increment, TxyHistorySize(handle, object, attribute),
                         TxyHistoryIncrementSeconds(handle)};
  if (m == 1) {
    write_time_value_map(handle, object_node[name], n, times, rows[0].data(), compress);
  } else {
    write_scenario_table(handle, object_node[name], n, m, times, row_pointers.data(), compress);
  }
}

// Calls write(time text, x, y, n) for each curve of an "xyt" value that is
// written, in order, until write answers false; false then.
template <typename Write>
bool for_each_written_curve(tarq_lib_system* handle, int object, int attribute, Write&& write) {
  int k = 0;
  TarqGetXytNTimes(handle, object, attribute, k);
  if (k <= 0) return true;
  const auto count = static_cast<size_t>(k);
  std::vector<int> times(count);
  std::vector<std::array<char, 18>> texts(count);
  std::vector<char*> text_pointers;
  for (auto& text : texts) text_pointers.push_back(text.data());
  if (!TarqGetXytTimesIntArray(handle, object, attribute, k, times.data()) ||
      !TarqGetXytTimesStringArray(handle, object, attribute, k, text_pointers.data())) {
    return true;
  }
  // The getters find a curve by its time: only the first curve of each time
  // can be reached.
  std::unordered_set<int> seen;
  std::vector<double> x;
  std::vector<double> y;
  for (size_t j = 0; j < count; ++j) {
    if (!seen.insert(times[j]).second) continue;
    int points = 0;
    TarqGetXytAttributeNPoints(handle, object, attribute, points, times[j]);
    if (points < 1) continue;
    double reference = 0;
    x.assign(static_cast<size_t>(points), 0.0);
    y.assign(static_cast<size_t>(points), 0.0);
    int got = 0;
    if (!TarqGetXytAttribute(handle, object, attribute, reference, got, x.data(), y.data(), times[j], points)) {
      continue;
    }
    if (!write(ToYamlTimeText(texts[j].data()), x.data(), y.data(), std::clamp(got, 0, points))) return false;
  }
  return true;
}

void emit_xyt(tarq_lib_system* handle, YAML::Node object_node, const std::string& name, int object, int attribute) {
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    ValueBlock block;
    const bool written = for_each_written_curve(
        handle, object, attribute, [&](const std::string& time, const double* x, const double* y, int n) {
          return AppendMapEntry(0, true, written_curve_keys().time, time, block.lines) &&
                 block.points(2, x, y, static_cast<size_t>(n));
        });
    if (block.take(written, blocks, object_node, name)) return;
  }
  for_each_written_curve(handle, object, attribute,
                         [&](const std::string& time, const double* x, const double* y, int n) {
                           YAML::Node curve;
                           curve[key_text(kCurveTimeKey)] = time;
                           write_points(curve, n, x, y);
                           object_node[name].push_back(curve);
                           return true;
                         });
}

[[noreturn]] void throw_unknown_data_type(tarq_lib_system* handle, std::string_view data_type,
                                          const std::string& name, int object) {
  const char* type = TarqGetObjectType(handle, object);
  throw std::invalid_argument("YAML export issue: Unknown attribute datatype: " + std::string(data_type) +
                              " Attribute name: " + name + " Object type: " + (type == nullptr ? "" : type) + "\n");
}

}  // namespace

void EmitAttributeValue(tarq_lib_system* handle, YAML::Node object_node, const std::string& attribute_name,
                        std::string_view data_type, int object, int attribute, bool compress_txy) {
  if (data_type == "int") {
    emit_int(handle, object_node[attribute_name], object, attribute);
  } else if (data_type == "double") {
    emit_double(handle, object_node[attribute_name], object, attribute);
  } else if (data_type == "string") {
    emit_string(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "int_array") {
    emit_int_array(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "double_array") {
    emit_double_array(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "xy") {
    emit_xy(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "sy") {
    emit_sy(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "xy_array") {
    emit_xy_array(handle, object_node, attribute_name, object, attribute);
  } else if (data_type == "txy") {
    emit_txy(handle, object_node, attribute_name, object, attribute, compress_txy);
  } else if (data_type == "xyt") {
    emit_xyt(handle, object_node, attribute_name, object, attribute);
  } else {
    throw_unknown_data_type(handle, data_type, attribute_name, object);
  }
}

void EmitTimeValueMap(tarq_lib_system* handle, YAML::Node map, int n, const int* offsets, const double* values,
                      std::int64_t increment, bool compress) {
  write_time_value_map(handle, map, n, {offsets, increment}, values, compress);
}

void EmitScenarioTable(tarq_lib_system* handle, YAML::Node map, int n, int m, const int* offsets,
                       const double* const* values, std::int64_t increment, bool compress) {
  write_scenario_table(handle, map, n, m, {offsets, increment}, values, compress);
}

namespace {

// Calls write(i, text) for each point of a series that is written, text its
// number text, until write answers false; false then. With compress a point
// whose text repeats the last written one is left out, except at offsets up
// to 0: points at or before the start are always written.
template <typename Write>
bool for_each_written_point(int n, const PointTimes& times, const double* values, bool compress, Write&& write) {
  std::string text;
  std::string last;
  for (int i = 0; i < n; ++i) {
    text.clear();
    AppendYamlExactNumberText(values[i], kValueNotGiven, text);
    if (i == 0 || !compress || text != last || times.offsets[i] < 1) {
      if (!write(i, text)) return false;
      last.swap(text);
    }
  }
  return true;
}

// The block of a series map written straight from its points, no text per
// point: while each key is above the last, SeriesEntries keeps the entries
// as they come, so these are its lines. Nothing when a key is not above the
// last, a text is of a form a block cannot hold, or no point is written.
std::optional<std::string> rising_block(SeriesClock& clock, int n, const PointTimes& times, const double* values,
                                        bool compress) {
  // A time text, ": ", a number of a dozen characters and the line end; a
  // longer block grows.
  constexpr size_t kLineLength = 32;
  std::string block;
  block.reserve(static_cast<size_t>(std::max(n, 0)) * kLineLength);
  std::string key;
  std::string last_key;
  const bool written = for_each_written_point(n, times, values, compress, [&](int i, const std::string& text) {
    key.clear();
    clock.AppendKey(i, key);
    if (!last_key.empty() && key <= last_key) return false;
    last_key.swap(key);
    return AppendSeriesLine(last_key, text, block);
  });
  if (!written || block.empty()) return std::nullopt;
  // A compressed series may keep few of its points: the block is held until
  // the document is spliced, so it gives back what it does not use.
  if (block.capacity() > 2 * block.size()) block.shrink_to_fit();
  return block;
}

void write_time_value_map(tarq_lib_system* handle, YAML::Node map, int n, const PointTimes& times,
                          const double* values, bool compress) {
  SeriesClock clock = series_clock(handle, times);
  if (SeriesBlocks* blocks = SeriesBlocks::Open()) {
    std::optional<std::string> block = rising_block(clock, n, times, values, compress);
    if (block) {
      blocks->TakeBlock(std::move(*block), map);
      return;
    }
  }
  SeriesEntries entries(static_cast<size_t>(std::max(n, 0)));
  for_each_written_point(n, times, values, compress, [&](int i, const std::string& text) {
    entries.set(clock.Key(i), text);
    return true;
  });
  entries.write_into(map);
}

void write_scenario_table(tarq_lib_system* handle, YAML::Node map, int n, int m, const PointTimes& times,
                          const double* const* values, bool compress) {
  SeriesClock clock = series_clock(handle, times);
  const auto scenarios = static_cast<size_t>(std::max(m, 0));
  struct Row {
    std::string key;
    std::vector<std::string> cells;
  };
  std::vector<Row> kept;
  std::vector<double> last_kept;
  size_t width = 0;
  for (int i = 0; i < n; ++i) {
    std::vector<double> row(scenarios);
    for (size_t s = 0; s < scenarios; ++s) row[s] = values[s][i];
    // Exact comparison of the doubles: a NaN never repeats.
    if (i > 0 && compress && row == last_kept) continue;
    Row written{clock.Key(i), {}};
    for (const double value : row) {
      written.cells.push_back(number_text(value));
      width = std::max(width, written.cells.back().size());
    }
    kept.push_back(std::move(written));
    last_kept = std::move(row);
  }
  width = kept.empty() ? 1 : 1 + std::max(width, std::to_string(m).size());

  std::string header;
  for (int s = 1; s <= m; ++s) header += padded(std::to_string(s), width);
  SeriesEntries entries(kept.size() + 1);
  entries.set(ScenarioHeaderKey(), header);
  for (const Row& row : kept) {
    std::string line;
    for (const auto& cell : row.cells) line += padded(cell, width);
    entries.set(row.key, std::move(line));
  }
  entries.write_into(map);
}

}  // namespace

}  // namespace TarqYaml
