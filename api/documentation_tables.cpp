// The documentation tables written from a handle's registries: CSV tables of
// the attributes, object types, commands and messages, and a plain listing of
// the messages. Each text is built whole in memory and written in one piece,
// so a failing row leaves the file as it was.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "api/documentation_tables.h"
#include "api/hidden_attributes.h"
#include "api/tarq_lib_system.h"
#include "core/connections/legal_connections.h"
#include "core/settings/keywords.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/version_info.h"

namespace {

// clang-format off
constexpr std::string_view kUndocumentedObjectTypes[] = {"system", "flow_constraint"};

// Names are matched whole and exactly against each command's registered name in
// TARQ_write_command_doc, so a name spelled differently here has no effect and its command is
// listed.
constexpr std::string_view kUndocumentedCommands[] = {
    "set capacity",    "interpolate bid_matrix", "set lp_info",     "send time",
    "set test",        "set contiffeassol",      "set scale_mode",  "set mipprogress",
    "set iteration_gap", "save tables",          "test case",       "lose spill",
    "set water_value", "print result",           "set rsv_storage", "set dyn_juncloss",
};
// clang-format on

template <typename Range, typename Value>
bool contains(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// Quotes are dropped rather than doubled, because the result goes between quotes in a CSV row,
// where a stray one would end the field early. Commas and line feeds stay, since the surrounding
// quotes cover them.
std::string without_quotes(std::string_view text) {
  std::string result(text);
  std::erase(result, '"');
  return result;
}

// Quotes removed, trailing white space cut, a full stop added where missing.
std::string tidy_description(std::string_view text) {
  // Quotes go first so that white space just inside a closing quote becomes the tail and can be
  // cut: "Max flow " with its quotes ends as Max flow. with a full stop.
  std::string result = without_quotes(text);
  while (!result.empty() && std::string_view(" \t\n\r\f\v").find(result.back()) != std::string_view::npos) {
    result.pop_back();
  }
  // A description that is empty or all white space stays empty instead of turning into a lone full
  // stop.
  if (!result.empty() && result.back() != '.') result += '.';
  return result;
}

std::string unit_name(int code) { return TARQ_keyword_text(code, KEYWORD_UNITS); }

// The unit note that follows an attribute's description; throws for units
// that cannot be documented.
std::string unit_note(std::string_view object_type, const AttributeDescriptor& attribute, std::string_view data_type) {
  const std::string x = unit_name(attribute.x_unit);
  const std::string y = unit_name(attribute.y_unit);
  // Tested before the data type is looked at, so even a string attribute, whose note names neither
  // unit, must have two valid ones.
  if (x == "INVALID" || y == "INVALID") {
    throw TarqCoreException("Object {:s}: attribute {:s} has invalid units.", object_type, attribute.name);
  }
  const bool scalar_or_array =
      data_type == "int" || data_type == "double" || data_type == "int_array" || data_type == "double_array";
  if (scalar_or_array) {
    // The note has room for one unit only, so both codes must give the same name.
    if (x != y) throw TarqCoreException("Object {:s}: attribute {:s} has mismatched units.", object_type, attribute.name);
    return " Unit: " + x + ".";
  }
  if (data_type == "string" || data_type == "string_array") return " Unit: STRING.";
  if (data_type == "sy") return " Units: s: STRING and y: " + y + ".";
  if (data_type == "txy") return " Unit (y): " + y + ".";
  if (data_type == "xy" || data_type == "xy_array" || data_type == "xyt") {
    return " Units: x: " + x + " and y: " + y + ".";
  }
  // A data type without a branch above stops the whole attribute table, so a new type needs its
  // wording here before an attribute can use it.
  throw TarqCoreException("The unit documentation for datatype {:s} is not implemented.", data_type);
}

// Writes each line feed as a backslash and an n, which keeps a message on one line of the output.
std::string with_escaped_line_feeds(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') {
      result += "\\n";
    } else {
      result += c;
    }
  }
  return result;
}

// Takes its own copy to sort, so the text does not depend on the order of the caller's container:
// plant and gate give "gate, plant", and no names give an empty string.
std::string joined_names(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string result;
  for (const std::string& name : names) {
    if (!result.empty()) result += ", ";
    result += name;
  }
  return result;
}

void write_whole_file(std::string_view path, const std::string& text) {
  const std::string name(path);
  // Opening for writing empties an existing file, so callers come here only once their text is
  // complete.
  std::FILE* file = std::fopen(name.c_str(), "w");
  if (file == nullptr) throw TarqCoreException("Could not open the documentation file {:s} for writing", name);
  const size_t written = std::fwrite(text.data(), 1, text.size(), file);
  // Closing flushes what is still buffered, so a full disk may show only here. The file is closed
  // before either result is tested, so the throw below leaks no handle.
  const bool closed = std::fclose(file) == 0;
  if (written != text.size() || !closed) throw TarqCoreException("Could not write the documentation file {:s}", name);
}

}  // namespace

// Brings its own quotes, since the list holds commas: options a and b give "/a, /b" as one quoted
// field. Without options the field is left wholly empty.
std::string TARQ_format_command_options(const std::vector<CommandOption>& options) {
  if (options.empty()) return {};
  std::string text = "\"";
  for (size_t i = 0; i < options.size(); ++i) {
    if (i > 0) text += ", ";
    text += "/" + options[i].name;
  }
  return text + "\"";
}

void tarq_lib_system::TARQ_write_attribute_doc(std::string_view path) const {
  std::string text = "Object type,Attribute name,Data type,I/O,Required,Default value,Version added,Description";
  for (const auto& type : object_types) {
    for (const auto& attribute : attribute_types) {
      // Hidden attributes are skipped before unit_note runs, so their units are not checked and
      // cannot stop the table.
      if (attribute->object_type_index != type->id || TARQ_attribute_is_hidden(*this, *attribute)) continue;
      const std::string_view data_type = data_types[attribute->data_type_index];
      const std::string note = unit_note(type->name, *attribute, data_type);
      text += "\n" + type->name + "," + attribute->name + "," + std::string(data_type) + ",";
      text += attribute->io_kind == ATTRIBUTE_OUTPUT ? "Output," : "Input,";
      text += attribute->required ? "Yes," : "No,";
      text += std::string(GetAttributeDefaultText(attribute->attribute_index)) + ",";
      text += std::string(attribute->version_added) + ",";
      // The note starts with a space and so follows the description's full stop directly, inside
      // the same quoted field.
      text += "\"" + tidy_description(attribute->description) + note + "\"";
    }
  }
  write_whole_file(path, text);
}

void tarq_lib_system::TARQ_write_object_type_doc(std::string_view path) const {
  std::string text = "Object type,Legal output connections,I/O,Version added,Description";
  for (const auto& type : object_types) {
    if (contains(kUndocumentedObjectTypes, std::string_view(type->name))) continue;
    std::string connections;
    // Without a core there are no connection tables to read; the row is still written, with an
    // empty connections field.
    if (core != nullptr) {
      const auto& special = TARQ_legal_connection_targets_special(core->legal_connections, type->name);
      const auto& main = TARQ_legal_connection_targets(core->legal_connections, type->name);
      const std::string first = joined_names({special.begin(), special.end()});
      const std::string second = joined_names({main.begin(), main.end()});
      // The two lists are sorted separately and the directed targets come first, so reservoir from
      // the special table and generator from the main one give "reservoir, generator". The
      // separator is added only when both lists have names.
      connections = first.empty() || second.empty() ? first + second : first + ", " + second;
    }
    text += "\n" + type->name + ",\"" + connections + "\",";
    text += type->is_input ? "Input," : "Output,";
    text += std::string(type->version_added) + ",\"" + without_quotes(type->description) + "\"";
  }
  write_whole_file(path, text);
}

void tarq_lib_system::TARQ_write_command_doc(std::string_view path) const {
  std::string text = "Command,Options,Value,Version added,Description\n";
  for (const auto& command : command_types) {
    if (contains(kUndocumentedCommands, command->name)) continue;
    // The options field is added without quotes here because TARQ_format_command_options supplies
    // them.
    text += std::string(command->name) + "," + TARQ_format_command_options(command->options) + ",\"";
    text += std::string(command->value_kind) + "\"," + std::string(command->version_added) + ",\"";
    text += std::string(command->description) + "\"\n";
  }
  write_whole_file(path, text);
}

void tarq_lib_system::TARQ_write_message_doc(std::string_view path) const {
  std::string text = "Code,Type,Message\n";
  for (const auto& message : message_types) {
    text += std::to_string(message->number) + "," + std::to_string(message->kind) + ",\"";
    text += with_escaped_line_feeds(message->format) + "\"\n";
  }
  write_whole_file(path, text);
}

// After the version summary and a blank line, each message takes exactly three lines: text, kind,
// number. One of kind 2 and number 3336 gives its text, then 2, then 3336. Escaping the line feeds
// is what keeps that count fixed.
void tarq_lib_system::TARQ_write_message_text(std::string_view path) const {
  std::string text = tarq_version::summary() + "\n\n";
  for (const auto& message : message_types) {
    text += with_escaped_line_feeds(message->format) + "\n";
    text += std::to_string(message->kind) + "\n" + std::to_string(message->number) + "\n";
  }
  write_whole_file(path, text);
}
