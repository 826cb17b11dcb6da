// Checks and typed getters on a parsed YAML document. Every read of a model
// document goes through them: they turn yaml-cpp's bare conversion failures
// into messages that name the key, where in the document it stands and what
// was found there, and they check the shape of maps before they are read.
// Nothing here touches the model; every failure is an exception.
//
// The "YAML model issue" messages (missing key, parsing error, value
// unpacking error) travel in std::invalid_argument; structural faults of a
// map (not a map, unexpected keys) in TarqYamlException, which derives from
// it. Failures of yaml-cpp before a getter's own checks (an invalid node, a
// key lookup on a scalar) pass through as yaml-cpp's own errors.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace TarqYamlValidation {

// The keys from the top of the document down to the map that holds the key
// concerned; an empty path prints nothing.
using KeyPath = std::vector<std::string>;

// A structural fault of a document, its text formatted like TarqCoreException.
class TarqYamlException : public std::invalid_argument {
 public:
  template <typename... Args>
  explicit TarqYamlException(fmt::format_string<Args...> format, Args&&... args)
      : std::invalid_argument(fmt::format(format, std::forward<Args>(args)...)) {}
};

// Writes nothing for an empty path, else " under " and the keys in double
// quotes joined by "->".
void PrintKeyPath(std::ostream& stream, const KeyPath& path);
// "{ a, b }"; an empty list gives "{  }".
std::string JoinList(const std::vector<std::string>& items);

// Returns when the node is of the kind (Map or Sequence), else throws the
// value unpacking error naming the key.
void CheckNodeType(const YAML::Node& node, YAML::NodeType::value kind, std::string_view key, const KeyPath& path);
// True when every key of the map is one of the allowed keys (exact,
// case-sensitive); else TarqYamlException listing the others in document
// order. A node that is not a map throws "Input node was not a map".
bool CheckAllowedKeys(const YAML::Node& node, const std::vector<std::string>& allowed);
// The same, the fault giving the place of the first unexpected key.
bool CheckAllowedKeysAtPlace(const YAML::Node& node, const std::vector<std::string>& allowed);
// True when every key of the map is a reserved value key (also for an empty
// map); "Input node was not a map" for any other node.
bool CheckValueMapKeys(const YAML::Node& node);
// "x", "y", "ref", "s", the scenario header key, or a whole YAML time text.
bool IsReservedValueKey(std::string_view text);
// What a message shows of a value: a scalar's text, a list as JoinList of its
// elements, "UNKNOWN: Check file" for anything else.
std::string FoundValueText(const YAML::Node& node);
// The scenario of each column of a series table (from 0), by the words of
// its header: the header names every scenario from 1 to the number of
// columns once, in any order, and a column's values go to the scenario its
// header names. Any other header throws std::invalid_argument naming
// `named` (what the table is the value of).
std::vector<size_t> ScenarioHeaderColumns(const std::vector<std::string>& words, const std::string& named);
// The words of the text: maximal runs of characters other than blank, tab,
// line end, carriage return, vertical tab and form feed.
std::vector<std::string> SplitWords(std::string_view text);

// ---- Places in the document ----
//
// Every refusal of a document says where it stands: " (line L, column C)",
// counted from 1 (yaml-cpp counts from 0).

std::string PlaceText(const YAML::Mark& mark);
// Whether a message already names a place ("line L, column C").
bool HasPlace(std::string_view text);
// The exception being handled again, of the same type, with `suffix`
// added to its text; an exception of a type it does not know (yaml-cpp's,
// which name their place) goes on as it is. Call only inside a handler.
[[noreturn]] void RethrowWithSuffix(const std::string& suffix);
// The same with the place of `mark`.
[[noreturn]] void RethrowWithPlace(const YAML::Mark& mark);

// Runs `read`; what it throws without a place gets the place of `mark`, so
// that the innermost reader that knows a finer place names it and the
// others name the place of what they read.
template <typename Read>
decltype(auto) AtPlace(const YAML::Mark& mark, Read&& read) {
  try {
    return read();
  } catch (const std::exception& error) {
    if (mark.is_null() || HasPlace(error.what())) throw;
    RethrowWithPlace(mark);
  }
}

// A text of the document (UTF-8) in the library's 8-bit text (ISO-8859-1).
// A character beyond U+00FF, which the conversion would drop, or a text that
// is not UTF-8, is refused: TarqYamlException with the text and `where` it
// stands ("in the value of \"description\" of reservoir \"Lake\"").
std::string LibraryText(std::string_view utf8, std::string_view where);

// The message texts, built here so that every reader words them alike.
std::string MissingKeyText(std::string_view key, const KeyPath& path);
std::string ValueUnpackingErrorText(std::string_view key, const KeyPath& path, YAML::NodeType::value kind);
std::string ParsingErrorText(std::string_view type_text, std::string_view found, std::string_view key,
                             const KeyPath& path);

// The expected value type in words, as the parsing error names it.
template <typename T>
struct ExpectedTypeText;
template <>
struct ExpectedTypeText<std::string> {
  static constexpr std::string_view text = "a text";
};
template <>
struct ExpectedTypeText<int> {
  static constexpr std::string_view text = "a whole number";
};
template <>
struct ExpectedTypeText<double> {
  static constexpr std::string_view text = "a number";
};
template <>
struct ExpectedTypeText<std::vector<int>> {
  static constexpr std::string_view text = "a list of whole numbers";
};
template <>
struct ExpectedTypeText<std::vector<double>> {
  static constexpr std::string_view text = "a list of numbers";
};
template <>
struct ExpectedTypeText<std::vector<std::string>> {
  static constexpr std::string_view text = "a list of texts";
};

// The parsing error message for a value of type T, with the found text the
// caller gives.
template <typename T>
std::string ParsingErrorText(std::string_view found, std::string_view key, const KeyPath& path) {
  return ParsingErrorText(ExpectedTypeText<T>::text, found, key, path);
}

// ---- Numbers ----
//
// Numbers of a document are read from their texts whatever the process
// locale says about decimal points and digit grouping (yaml-cpp's own
// conversion reads through a stream in the global locale, where a decimal
// comma makes "2.5" unreadable). The forms are those yaml-cpp reads in the
// classic locale.

// YAML's infinities and not-a-number in any case: ".inf" and "+.inf", "-.inf",
// ".nan". Nothing for any other text.
std::optional<double> YamlSpecialNumber(std::string_view text);
// A whole scalar as a double: a special number, or a decimal number (sign,
// digits with an optional point, optional exponent) followed by nothing but
// white space. Nothing for anything else, or beyond the range of a double.
std::optional<double> ScalarDouble(std::string_view text);
// A whole scalar as an int: an optional sign, then hexadecimal digits after
// "0x", octal digits after a leading 0, else decimal digits, followed by
// nothing but white space. Nothing for anything else, or beyond an int.
std::optional<int> ScalarInt(std::string_view text);

// Converts the node to T; false when it does not convert. Numbers and lists
// of numbers go through the readers above, anything else through yaml-cpp.
template <typename T>
bool ConvertNode(const YAML::Node& node, T& out) {
  out = node.as<T>();
  return true;
}
bool ConvertNode(const YAML::Node& node, int& out);
bool ConvertNode(const YAML::Node& node, double& out);
bool ConvertNode(const YAML::Node& node, std::vector<int>& out);
bool ConvertNode(const YAML::Node& node, std::vector<double>& out);

// A value node already in hand converted to T; a value that does not convert
// throws std::invalid_argument with the parsing error naming the key.
template <typename T>
T ReadValue(const YAML::Node& value, std::string_view key, const KeyPath& path) {
  try {
    T result{};
    if (ConvertNode(value, result)) return result;
  } catch (const std::runtime_error&) {
    // a yaml-cpp conversion failure: the parsing error below
  }
  throw std::invalid_argument(ParsingErrorText<T>(FoundValueText(value), key, path));
}

// The value of a required key of a map converted to T; an absent key (or a
// node without keys: a list or null) throws the missing key message.
template <typename T>
T ReadKey(const YAML::Node& map, std::string_view key, const KeyPath& path) {
  // A lookup through the const node never adds the key.
  const YAML::Node value = map[std::string(key)];
  if (!value.IsDefined()) throw std::invalid_argument(MissingKeyText(key, path));
  return ReadValue<T>(value, key, path);
}

}  // namespace TarqYamlValidation
