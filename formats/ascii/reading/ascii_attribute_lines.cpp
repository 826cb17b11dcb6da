#include "formats/ascii/reading/ascii_attribute_lines.h"

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_object_names.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/scenario.h"

namespace {

// The attribute that numbers a scenario.
constexpr std::string_view kScenarioNumberAttribute = "scenario_id";
// Texts of a string array keep at most this many characters each.
constexpr std::size_t kLongestArrayText = 1023;

// What one value reader works on. With `store` off the value is read and
// dropped (the lines of ignored data).
struct ValueContext {
  AsciiInput& input;
  tarq_lib_system& lib;
  std::size_t object;
  std::size_t attribute;
  std::optional<int> scenario;
  bool store;
  BlockResult counts;
};

// How a reader ended: a value stored (or taken without one), or nothing.
enum class ValueState { kStored, kNotStored };

void refuse_line(ValueContext& context, const std::string& text) {
  context.counts.errors += 1;
  context.counts.status = TARQ_worst_status(
      context.counts.status, TARQ_mess_print_mess(context.input.sys(), kMessageDiagnosisErrorText, text.c_str()));
}

std::string attribute_name(const ValueContext& context) { return context.lib.GetAttributeName(context.attribute); }

ValueState stored_if(bool ok) { return ok ? ValueState::kStored : ValueState::kNotStored; }

// The line that holds a value; null at the end of the input and for a line
// the input refused, which holds no value and is not read again.
const char* value_line(ValueContext& c) {
  const char* line = c.input.next();
  return line == nullptr || c.input.refused() ? nullptr : line;
}

// A line of a counted value (its count, a value, a curve's time): null also
// at a keyword line, which is given back for the model reader.
const char* counted_line(ValueContext& c) {
  const char* line = next_block_line(c.input);
  return line == nullptr || c.input.refused() ? nullptr : line;
}

// The object and attribute of the value, as a report names them.
std::string value_name(const ValueContext& c) {
  const auto& entry = c.lib.objects[c.object];
  return fmt::format("{:s} {:s} {:s}", c.lib.GetObjectTypeName(entry->object_type).value_or(std::string()),
                     entry->name, attribute_name(c));
}

// A number on the next line, stored by the lib system's typed setter; a
// double that reads as NaN is "not given".
template <typename T>
ValueState read_number(ValueContext& c, std::optional<T> (*read)(std::string_view),
                       bool (tarq_lib_system::*set)(size_t, size_t, T)) {
  const char* line = counted_line(c);
  std::optional<T> value = line == nullptr ? std::nullopt : read(line);
  if (!value) return ValueState::kNotStored;
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(*value)) value = kValueNotGiven;
  }
  return stored_if(!c.store || (c.lib.*set)(c.object, c.attribute, *value));
}

ValueState read_int(ValueContext& c) { return read_number<int>(c, read_leading_int, &tarq_lib_system::SetIntValue); }
ValueState read_double(ValueContext& c) {
  return read_number<double>(c, read_leading_double, &tarq_lib_system::SetDoubleValue);
}

}  // namespace

std::string ascii_string_value(std::string_view line) {
  std::string text;
  for (const char ch : line) {
    if (ch != '"' && ch != '\n') text.push_back(ch);
  }
  return text;
}

namespace {

ValueState read_string(ValueContext& c) {
  const char* line = counted_line(c);
  if (line == nullptr) return ValueState::kNotStored;
  return stored_if(!c.store || c.lib.SetStringValue(c.object, c.attribute, ascii_string_value(line)));
}

ValueState read_int_array(ValueContext& c) {
  const char* count_line = counted_line(c);
  const std::optional<int> count = count_line == nullptr ? std::nullopt : read_leading_int(count_line);
  if (count_line == nullptr) {
    report_missing_line(c.input, value_name(c), "the count of the int_array value", c.counts);
    return ValueState::kNotStored;
  }
  if (!count) return ValueState::kStored;
  if (*count < 0) {
    refuse_line(c, fmt::format("{:s}: the count {:d} of an int_array value is negative.", attribute_name(c), *count));
    return ValueState::kNotStored;
  }
  std::vector<int> values(static_cast<std::size_t>(*count), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const char* line = counted_line(c);
    const std::optional<int> read = line == nullptr ? std::nullopt : read_leading_int(line);
    if (!read) {
      // A line that is no number is read as one, as before; a keyword line
      // or the end of the input leaves the value short.
      if (line != nullptr) break;
      report_short_block(c.input, value_name(c), *count, "values", static_cast<int>(i), c.counts);
      return ValueState::kNotStored;
    }
    values[i] = *read;
  }
  if (c.store) c.lib.SetIntArrayValue(c.object, c.attribute, values.size(), values.data());
  return ValueState::kStored;
}

// The line of an array: at the end of the input the value is taken without
// one, as ever; a keyword line in its place is no value (given back).
const char* array_line(ValueContext& c, bool& at_end) {
  const char* line = next_block_line(c.input);
  at_end = line == nullptr && c.input.next() == nullptr;
  if (line == nullptr && !at_end) c.input.unread();
  return line;
}

ValueState read_double_array(ValueContext& c) {
  bool at_end = false;
  const char* line = array_line(c, at_end);
  if (line == nullptr) return at_end ? ValueState::kStored : ValueState::kNotStored;
  if (c.input.refused()) return ValueState::kNotStored;
  std::vector<double> values;
  for (const std::string_view word : split_words(line, kBlankSeparators)) {
    const std::optional<double> value = read_leading_double(word);
    if (!value) break;
    values.push_back(*value);
  }
  if (c.store) c.lib.SetDoubleArrayValue(c.object, c.attribute, values.size(), values.data());
  return ValueState::kStored;
}

ValueState read_string_array(ValueContext& c) {
  bool at_end = false;
  const char* line = array_line(c, at_end);
  if (line == nullptr) return at_end ? ValueState::kStored : ValueState::kNotStored;
  if (c.input.refused()) return ValueState::kNotStored;
  std::vector<std::string> values;
  for (const std::string_view word : split_words(line, kBlankSeparators)) {
    std::string text = ascii_string_value(word.substr(0, kLongestArrayText));
    values.push_back(std::move(text));
  }
  if (c.store) c.lib.SetStringArrayValue(c.object, c.attribute, values.size(), values.data());
  return ValueState::kStored;
}

ValueState read_xy(ValueContext& c) {
  std::unique_ptr<XY> curve = read_xy_block(c.input);
  if (!curve) return ValueState::kNotStored;
  return stored_if(!c.store || c.lib.SetXyValue(c.object, c.attribute, curve));
}

// A file gives a family of curves whole: its first curve of the family
// replaces those held, the next ones are added. A model read in again over
// itself thus keeps its curves once (they were added again).
ValueState read_xy_array(ValueContext& c) {
  std::unique_ptr<XY> curve = read_xy_block(c.input);
  if (!curve) return ValueState::kNotStored;
  if (!c.store) return ValueState::kStored;
  if (c.input.first_of_family(c.object, c.attribute)) {
    auto family = std::make_unique<XYN>(1);
    family->add(std::move(curve));
    return stored_if(c.lib.SetXyArrayValue(c.object, c.attribute, family));
  }
  return stored_if(c.lib.AddXyToXyArray(c.object, c.attribute, curve));
}

ValueState read_xyt(ValueContext& c) {
  const char* count_line = counted_line(c);
  const std::optional<int> count = count_line == nullptr ? std::nullopt : read_leading_int(count_line);
  if (count_line == nullptr) {
    report_missing_line(c.input, value_name(c), "the count of the xyt value", c.counts);
    return ValueState::kNotStored;
  }
  if (!count) return ValueState::kNotStored;
  if (*count < 0) {
    refuse_line(c, fmt::format("{:s}: the count {:d} of an xyt value is negative.", attribute_name(c), *count));
    return ValueState::kNotStored;
  }
  auto curves = std::make_unique<XYT>(0);
  for (int i = 0; i < *count; ++i) {
    const char* time_line = counted_line(c);
    std::unique_ptr<XY> curve;
    std::string time;
    if (time_line != nullptr) {
      time = ascii_string_value(time_line);
      curve = read_xy_block(c.input);
    }
    if (!curve) {
      report_short_block(c.input, value_name(c), *count, "curves", i, c.counts);
      return ValueState::kNotStored;
    }
    if (c.store) curves->add_at_time_text(c.input.sys(), std::move(curve), time.c_str());
  }
  return stored_if(!c.store || c.lib.SetXytValue(c.object, c.attribute, curves));
}

// A decimal number word of an sy entry; "NaN" and other words give 0.
double sy_number(std::string_view word) {
  const double value = read_leading_double(word).value_or(0.0);
  return std::isfinite(value) ? value : 0.0;
}

// A line of an sy list: one that starts like a number (a time text key), or
// a key that is a name (such as the AC line names of a busbar's transfer
// factors) followed by one number, on a line that no keyword or object type
// starts.
bool is_sy_entry(AsciiInput& input, std::string_view line) {
  if (has_number(line)) return true;
  const std::vector<std::string_view> words = split_words(line, kNumberSeparators);
  return words.size() == 2 && read_leading_double(words[1]).has_value() &&
         !TARQ_is_ascii_keyword_line(input.sys(), line);
}

ValueState read_sy(ValueContext& c) {
  auto list = std::make_unique<SY>(0);
  const char* line = value_line(c);
  if (line == nullptr) return ValueState::kNotStored;
  for (; line != nullptr; line = c.input.next()) {
    if (!is_sy_entry(c.input, line)) {
      c.input.unread();
      break;
    }
    const std::vector<std::string_view> words = split_words(line, kNumberSeparators);
    list->add(std::string(words[0]), words.size() > 1 ? sy_number(words[1]) : 0.0);
  }
  return stored_if(!c.store || c.lib.SetSyValue(c.object, c.attribute, list));
}

// A series of the whole model, or one scenario's row of the attribute's
// series: the row goes into a copy of the current series, which then
// replaces it.
ValueState read_txy(ValueContext& c) {
  if (!c.store) {
    skip_txy_block(c.input);
    return ValueState::kStored;
  }
  const int scenario = c.scenario.value_or(0);
  std::unique_ptr<TimeSeries> series;
  if (scenario >= 1) {
    bool found = false;
    if (const TimeSeries* current = c.lib.GetTxyValue(c.object, c.attribute, found)) {
      series = std::make_unique<TimeSeries>(*current);
    }
  }
  const BlockResult block = read_txy_attribute(c.input, series, false, c.scenario.has_value(), scenario);
  c.counts.errors += block.errors;
  c.counts.warnings += block.warnings;
  c.counts.status = TARQ_worst_status(c.counts.status, block.status);
  if (!series || block.errors > 0 || block.warnings > 0) return ValueState::kNotStored;
  return stored_if(!c.store || c.lib.SetTxyValue(c.object, c.attribute, series));
}

// clang-format off
struct ValueReaderRow {
  std::string_view data_type;
  ValueState (*read)(ValueContext&);
};
constexpr ValueReaderRow kValueReaders[] = {
    {"int",          read_int},
    {"double",       read_double},
    {"string",       read_string},
    {"int_array",    read_int_array},
    {"double_array", read_double_array},
    {"string_array", read_string_array},
    {"xy",           read_xy},
    {"xy_array",     read_xy_array},
    {"xyt",          read_xyt},
    {"sy",           read_sy},
    {"txy",          read_txy},
};
// clang-format on

const ValueReaderRow* reader_of(const tarq_lib_system& lib, std::size_t attribute) {
  const std::optional<std::string_view> data_type = lib.GetAttributeDataTypeName(attribute);
  if (!data_type) return nullptr;
  for (const ValueReaderRow& row : kValueReaders) {
    if (row.data_type == *data_type) return &row;
  }
  return nullptr;
}

AttributeLineResult run_reader(AsciiInput& input, std::size_t object, std::size_t attribute,
                               std::optional<int> scenario, bool store) {
  tarq_lib_system& lib = *input.sys()->lib_system;
  const ValueReaderRow* reader = reader_of(lib, attribute);
  if (reader == nullptr) return {};
  ValueContext context{input, lib, object, attribute, scenario, store, {}};
  const int lines_before = input.lines_read();
  const ValueState state = reader->read(context);
  AttributeLineResult result;
  result.counts = context.counts;
  if (state == ValueState::kStored) {
    result.outcome = AttributeLineOutcome::kTaken;
  } else if (input.lines_read() != lines_before || context.counts.errors > 0) {
    result.outcome = AttributeLineOutcome::kRefused;
  }
  return result;
}

// An attribute the file may set: an input attribute, or any attribute while
// the handle is in online-optimisation mode.
bool is_settable(const tarq_lib_system& lib, std::size_t attribute) {
  const int32_t kind = lib.attribute_types[attribute]->io_kind;
  return (kind != ATTRIBUTE_INTERNAL && kind != ATTRIBUTE_OUTPUT) || lib.online_optimization;
}

// Object type, attribute and object named by an attribute line.
struct AttributeTarget {
  std::size_t type = 0;
  std::size_t attribute = 0;
  std::optional<std::size_t> plain;     // the object of the name as written
  std::optional<std::size_t> composed;  // the object of the composed name
  std::string type_name;
  std::string composed_name;
};

// A number word of a unit line: 1 or more, else none.
std::optional<std::size_t> unit_number(std::string_view word) {
  const std::optional<int> number = read_leading_int(word);
  if (!number || *number < 1 || std::to_string(*number) != word) return std::nullopt;
  return static_cast<std::size_t>(*number);
}

// The unit a line names by its plant and numbers ("GENERATOR attr P 2", the
// plant's second generator; "NEEDLE_COMB attr P 2 1", that generator's first
// needle combination), whatever name the unit has; none when the plant has
// no such unit.
const CoreObject* numbered_unit(tarq_lib_system& lib, std::string_view type_name, const KeywordLine& line) {
  const std::optional<std::size_t> n = unit_number(line.name2);
  if (!n) return nullptr;
  const auto* plant = dynamic_cast<const tarq_plant*>(lib.FindObject("plant", line.name));
  if (plant == nullptr) return nullptr;
  if (type_name == "pump") return *n <= plant->pumps.size() ? plant->pumps[*n - 1] : nullptr;
  if (*n > plant->generators.size()) return nullptr;
  const tarq_generator* generator = plant->generators[*n - 1];
  if (type_name == "generator") return generator;
  if (type_name != "needle_combination") return nullptr;
  const std::optional<std::size_t> m = unit_number(line.extra);
  return m && *m <= generator->needle_combs.size() ? generator->needle_combs[*m - 1] : nullptr;
}

std::optional<AttributeTarget> find_target(tarq_lib_system& lib, const KeywordLine& line) {
  AttributeTarget target;
  target.type_name = ascii_type_name(line.keyword);
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(target.type_name);
  if (!type) return std::nullopt;
  target.type = *type;
  target.composed_name = ascii_sub_object_name(line.name, target.type_name, line.name2, line.extra);
  const std::optional<std::size_t> attribute = lib.FindAttributeTypeIndex(*type, line.code);
  if (!attribute || !is_settable(lib, *attribute)) return std::nullopt;
  target.attribute = *attribute;
  target.plain = lib.FindObjectIndex(*type, line.name);
  const CoreObject* unit = target.plain ? nullptr : numbered_unit(lib, target.type_name, line);
  target.composed = unit != nullptr && unit->entry != nullptr ? std::optional<std::size_t>(unit->entry->index)
                                                             : lib.FindObjectIndex(*type, target.composed_name);
  return target;
}

// The word that carries the scenario number of a series line.
std::string_view scenario_word(const AttributeTarget& target, const KeywordLine& line) {
  if (target.plain && !line.name2.empty()) return line.name2;
  if (target.type_name == "generator" || target.type_name == "pump") return line.extra;
  if (target.type_name == "needle_combination") return {};
  return line.name2;
}

// The scenario number of a series line; a word that holds no number gives
// message 3535 (the series that follows is read and dropped).
std::optional<int> scenario_number(const AttributeTarget& target, const KeywordLine& line, bool& refused) {
  const std::string_view word = scenario_word(target, line);
  if (word.empty()) return line.number;
  const std::optional<int> number = read_leading_int(word);
  if (!number) refused = true;
  return number;
}

bool is_series(const tarq_lib_system& lib, std::size_t attribute) { return lib.AttributeHasDataType(attribute, "txy"); }

AttributeLineResult refuse_scenario_word(AsciiInput& input, const AttributeTarget& target, const KeywordLine& line) {
  AttributeLineResult result = run_reader(input, 0, target.attribute, std::nullopt, false);
  result.outcome = AttributeLineOutcome::kRefused;
  result.counts.errors += 1;
  result.counts.status = TARQ_worst_status(
      result.counts.status,
      TARQ_mess_print_mess(input.sys(), kMessageDiagnosisErrorText,
                           fmt::format("{:s} {:s} {:s}: the scenario word {:s} is not a number.", line.keyword,
                                       line.code, line.name, scenario_word(target, line))
                               .c_str()));
  return result;
}

// A scenario the model declared and numbered as its first takes the place
// of the scenario the system was made with, rather than standing beside it.
void take_initial_scenario_place(tarq_sys& sys, const tarq_lib_system& lib, std::size_t object,
                                 std::size_t attribute) {
  if (lib.GetAttributeName(attribute) != kScenarioNumberAttribute) return;
  if (const auto* scenario = dynamic_cast<const tarq_scenario*>(lib.objects[object]->object)) {
    TARQ_scenario_takes_initial_place(&sys, scenario);
  }
}

}  // namespace

void ascii_declare_object(tarq_sys* sys, std::string_view keyword, std::string_view name) {
  tarq_lib_system& lib = *sys->lib_system;
  const std::string type_name = ascii_type_name(keyword);
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(type_name);
  if (!type) return;
  if (lib.FindObjectIndex(*type, name)) {
    TARQ_mess_print_mess(sys, kMessageCreatedBeforeDeclared, type_name.c_str(), std::string(name).c_str());
    return;
  }
  lib.CreateObject(type_name, name);
}

std::optional<std::size_t> ascii_find_object(tarq_sys* sys, std::string_view keyword, std::string_view name,
                                             bool report_existing, std::string_view word4, std::string_view word5,
                                             bool create) {
  tarq_lib_system& lib = *sys->lib_system;
  const std::string type_name = ascii_type_name(keyword);
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(type_name);
  if (!type) return std::nullopt;
  const std::string object_name = ascii_sub_object_name(name, type_name, word4, word5);
  if (const std::optional<std::size_t> found = lib.FindObjectIndex(*type, object_name)) {
    if (report_existing)
      TARQ_mess_print_mess(sys, kMessageCreatedBeforeDeclared, type_name.c_str(), object_name.c_str());
    return found;
  }
  if (!create) return std::nullopt;
  const std::optional<std::size_t> created = lib.CreateObject(type_name, object_name);
  if (created && !report_existing) {
    TARQ_mess_print_mess(sys, kMessageCreatedBeforeDeclared, type_name.c_str(), object_name.c_str());
  }
  return created;
}

AttributeLineResult read_attribute_line(AsciiInput& input, const KeywordLine& line) {
  tarq_lib_system& lib = *input.sys()->lib_system;
  const std::optional<AttributeTarget> target = find_target(lib, line);
  if (!target) return {};
  std::optional<int> scenario = line.number;
  if (is_series(lib, target->attribute)) {
    bool refused = false;
    scenario = scenario_number(*target, line, refused);
    if (refused) return refuse_scenario_word(input, *target, line);
  }
  std::optional<std::size_t> object = target->plain ? target->plain : target->composed;
  if (!object) object = lib.CreateObject(target->type_name, target->composed_name);
  if (!object) return {};
  const AttributeLineResult result = read_attribute_value(input, *object, target->attribute, scenario);
  take_initial_scenario_place(*input.sys(), lib, *object, target->attribute);
  return result;
}

AttributeLineResult read_attribute_value(AsciiInput& input, std::size_t object, std::size_t attribute,
                                         std::optional<int> scenario) {
  return run_reader(input, object, attribute, scenario, true);
}

bool skip_attribute_value(AsciiInput& input, const KeywordLine& line) {
  tarq_lib_system& lib = *input.sys()->lib_system;
  const std::optional<AttributeTarget> target = find_target(lib, line);
  if (!target) return false;
  run_reader(input, 0, target->attribute, std::nullopt, false);
  return true;
}
