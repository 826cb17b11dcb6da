// The attribute form of the ASCII model format: declaration lines that create
// objects, and attribute lines that name an object type, an attribute and an
// object and are followed by the attribute's value in the layout of its data
// type. Values are stored through the typed setters of the lib system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
struct KeywordLine;
class tarq_sys;

// A declaration line ("RESERVOIR declaration Lake"): creates the object
// through the factory; an object of that type and name already there gives
// message 1241. A keyword that names no object type is passed over silently.
void ascii_declare_object(tarq_sys* sys, std::string_view keyword, std::string_view name);

// The object a line names (by ascii_type_name and ascii_sub_object_name), or
// with `create` a new one; message 1241 for an existing object with
// `report_existing`, or for a created one without it. Empty when there is
// no such object type or object.
std::optional<std::size_t> ascii_find_object(tarq_sys* sys, std::string_view keyword, std::string_view name,
                                             bool report_existing, std::string_view word4, std::string_view word5,
                                             bool create);

// What became of a line offered as an attribute line.
enum class AttributeLineOutcome {
  kNotAttribute,  // no settable attribute of an object type: nothing was read
  kTaken,         // the value was read and stored (or an array read as far as it went)
  kRefused,       // value lines were read, but nothing was stored: the line ends here
};

struct AttributeLineResult {
  AttributeLineOutcome outcome = AttributeLineOutcome::kNotAttribute;
  BlockResult counts;  // messages of the value's blocks, and of the line's refusal
};

// Offers a keyword line as an attribute line and, when it is one, reads and
// stores the value that follows.
AttributeLineResult read_attribute_line(AsciiInput& input, const KeywordLine& line);

// Reads the value lines of one attribute of one object by the attribute's
// data type and stores the value. `scenario` is used by series only.
AttributeLineResult read_attribute_value(AsciiInput& input, std::size_t object, std::size_t attribute,
                                         std::optional<int> scenario);

// A string value as the format writes it: the whole line without its double
// quotes and line end.
std::string ascii_string_value(std::string_view line);

// Reads and drops what follows a line that names the attribute: its value
// lines by the attribute's data type. False when the line names no settable
// attribute (nothing read then).
bool skip_attribute_value(AsciiInput& input, const KeywordLine& line);
