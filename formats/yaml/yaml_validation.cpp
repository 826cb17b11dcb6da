// Checks and typed getters on a parsed YAML document.
#include "formats/yaml/yaml_validation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "core/string_utils.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "core/time/time_detail.h"
#include "formats/yaml/yaml_values.h"

namespace TarqYamlValidation {

namespace {

// Goes through PrintKeyPath, so an empty path gives an empty text and the message builders below
// can append the result without a check of their own.
std::string path_text(const KeyPath& path) {
  std::ostringstream stream;
  PrintKeyPath(stream, path);
  return stream.str();
}

// The word a message uses for a node kind: a Sequence is called "List". Undefined leaves the
// switch and ends in the last return, as would a value outside the enumeration.
std::string_view kind_word(YAML::NodeType::value kind) {
  switch (kind) {
    case YAML::NodeType::Map:
      return "Map";
    case YAML::NodeType::Sequence:
      return "List";
    case YAML::NodeType::Scalar:
      return "Scalar";
    case YAML::NodeType::Null:
      return "Null";
    case YAML::NodeType::Undefined:
      break;
  }
  return "Undefined";
}

// Compares the characters directly, so the process locale has no say and a char with a negative
// value needs no cast.
bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Guards the loops over map entries below. A null node, such as a key with nothing after it, is no
// map either and is refused.
void require_map(const YAML::Node& node) {
  if (!node.IsMap()) throw TarqYamlException("Input node was not a map");
}

// The text without its trailing white space.
std::string_view without_trailing_space(std::string_view text) {
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  return text;
}

// The sign of a number text, removed from the text: true for '-'.
bool take_sign(std::string_view& text) {
  // False means a plus sign as well as no sign: in both cases the number stays positive. Only the
  // sign itself is removed from the caller's view.
  if (text.empty() || (text.front() != '-' && text.front() != '+')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Reads the whole text with from_chars; false when a character is left.
template <typename T, typename... Base>
bool read_whole(std::string_view text, T& value, Base... base) {
  // The end must be checked because from_chars stops quietly at the first character it cannot use:
  // "12abc" gives 12 without an error. The value may therefore already be written when the answer
  // is false.
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
  return error == std::errc() && end == text.data() + text.size();
}

// An empty list converts to an empty vector. When an element fails, the elements before it are
// left in `out`, so the content counts only if the answer is true.
template <typename T>
bool convert_list(const YAML::Node& node, std::vector<T>& out) {
  if (!node.IsSequence()) return false;
  out.clear();
  for (const auto& element : node) {
    T value{};
    if (!ConvertNode(element, value)) return false;
    out.push_back(value);
  }
  return true;
}

}  // namespace

// Adds 1 because marks count from 0. HasPlace recognises this wording, so the two must change
// together; otherwise AtPlace would add a second place to a message that has one.
std::string PlaceText(const YAML::Mark& mark) {
  return fmt::format(" (line {:d}, column {:d})", mark.line + 1, mark.column + 1);
}

// Looks at each "line " in turn, since the word may also occur in ordinary message text, and
// accepts one only when digits and then the nine characters ", column " follow. The digits of the
// column are not looked at.
bool HasPlace(std::string_view text) {
  for (size_t at = text.find("line "); at != std::string_view::npos; at = text.find("line ", at + 1)) {
    size_t digits = at + 5;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) ++digits;
    if (digits > at + 5 && text.substr(digits, 9) == ", column ") return true;
  }
  return false;
}

void RethrowWithPlace(const YAML::Mark& mark) { RethrowWithSuffix(PlaceText(mark)); }

// Throws the current exception again only to sort it by type. A derived type must be caught before
// its base: TarqYamlException is a std::invalid_argument and would lose its own type if that
// handler came first.
void RethrowWithSuffix(const std::string& suffix) {
  try {
    throw;
  } catch (const TarqYamlException& error) {
    // The old text is passed as an argument, not as the format, because it may hold braces, such
    // as the "{ a, b }" of a key list.
    throw TarqYamlException("{:s}{:s}", error.what(), suffix);
  } catch (const TarqTimeDetail::ParseTimeException& error) {
    throw TarqTimeDetail::ParseTimeException(error.what() + suffix);
  } catch (const TarqCoreException& error) {
    throw TarqCoreException("{:s}{:s}", error.what(), suffix);
  } catch (const std::out_of_range& error) {
    throw std::out_of_range(error.what() + suffix);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(error.what() + suffix);
  } catch (const std::runtime_error& error) {
    // YAML::Exception derives from std::runtime_error, so it lands here. Building a new exception
    // would reduce it to the plain base type, so the original is passed on.
    if (dynamic_cast<const YAML::Exception*>(&error) != nullptr) throw;
    throw std::runtime_error(error.what() + suffix);
  }
  // Anything else goes on as it is.
  throw;
}

// Finds losses by converting there and back and comparing with the input. An e with an acute
// accent survives the trip, while a euro sign (U+20AC) has no place in ISO-8859-1 and makes the
// texts differ.
std::string LibraryText(std::string_view utf8, std::string_view where) {
  const std::string text = UTF8toISO8859_1(utf8);
  if (ISO8859_1toUTF8(text) != utf8) {
    throw TarqYamlException("YAML model issue: The text \"{:s}\" {:s} holds a character beyond U+00FF, which the "
                            "library's 8-bit text cannot hold, or is no UTF-8",
                            utf8, where);
  }
  return text;
}

// The path "model", "reservoir" prints as under "model"->"reservoir", with a blank in front so
// that it can follow a quoted key directly.
void PrintKeyPath(std::ostream& stream, const KeyPath& path) {
  if (path.empty()) return;
  stream << " under ";
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) stream << "->";
    stream << '"' << path[i] << '"';
  }
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string text = "{ ";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  return text + " }";
}

std::string MissingKeyText(std::string_view key, const KeyPath& path) {
  return fmt::format("YAML model issue: Missing key \"{:s}\"{:s}", key, path_text(path));
}

// `kind` is the kind that was expected, not the one found.
std::string ValueUnpackingErrorText(std::string_view key, const KeyPath& path, YAML::NodeType::value kind) {
  return fmt::format("YAML model issue: Value unpacking error, key \"{:s}\"{:s} should contain a {:s}", key,
                     path_text(path), kind_word(kind));
}

std::string ParsingErrorText(std::string_view type_text, std::string_view found, std::string_view key,
                             const KeyPath& path) {
  return fmt::format(
      "YAML model issue: Parsing error, in value of \"{:s}\"{:s} should contain {:s}\nFound : "
      "\"{:s}\"",
      key, path_text(path), type_text, found);
}

void CheckNodeType(const YAML::Node& node, YAML::NodeType::value kind, std::string_view key, const KeyPath& path) {
  if (node.Type() == kind) return;
  throw std::invalid_argument(ValueUnpackingErrorText(key, path, kind));
}

// Gathers all unexpected keys before throwing, so one message names them all. A key that is itself
// a list or a map does not convert to a string, and yaml-cpp's own error leaves the function.
bool CheckAllowedKeys(const YAML::Node& node, const std::vector<std::string>& allowed) {
  require_map(node);
  std::vector<std::string> unexpected;
  for (const auto& entry : node) {
    const auto key = entry.first.as<std::string>();
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) unexpected.push_back(key);
  }
  if (!unexpected.empty()) throw TarqYamlException("Found unexpected keys: {:s}", JoinList(unexpected));
  return true;
}

bool CheckAllowedKeysAtPlace(const YAML::Node& node, const std::vector<std::string>& allowed) {
  require_map(node);
  for (const auto& entry : node) {
    const auto key = entry.first.as<std::string>();
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    // CheckAllowedKeys runs over the whole map again and is certain to throw here, since this key
    // is not allowed. That gives the message with the full list, and AtPlace adds the place of
    // this first key.
    return AtPlace(entry.first.Mark(), [&] { return CheckAllowedKeys(node, allowed); });
  }
  return true;
}

bool CheckValueMapKeys(const YAML::Node& node) {
  require_map(node);
  for (const auto& entry : node) {
    if (!IsReservedValueKey(entry.first.as<std::string>())) return false;
  }
  return true;
}

// The fixed words are compared first, so the time parser is tried only on what is left. Its result
// is dropped: whether it throws ParseTimeException is the whole answer.
bool IsReservedValueKey(std::string_view text) {
  if (text == "x" || text == "y" || text == "ref" || text == "s" || text == TarqYaml::ScenarioHeaderKey()) {
    return true;
  }
  try {
    TarqTimeDetail::parse_yaml_timeformat(text);
    return true;
  } catch (const TarqTimeDetail::ParseTimeException&) {
    return false;
  }
}

// The whole text must match, so a sign before ".nan" or a blank after ".inf" gives nothing.
std::optional<double> YamlSpecialNumber(std::string_view text) {
  const std::string lowered = lower_case(text);
  if (lowered == ".inf" || lowered == "+.inf") return std::numeric_limits<double>::infinity();
  if (lowered == "-.inf") return -std::numeric_limits<double>::infinity();
  if (lowered == ".nan") return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

// The sign is taken off first because from_chars refuses a leading plus. For "-2.5 " the blank
// goes, then the sign, 2.5 is read and -2.5 returned. "1e999" is out of range and gives nothing.
std::optional<double> ScalarDouble(std::string_view text) {
  if (const auto special = YamlSpecialNumber(text)) return special;
  std::string_view digits = without_trailing_space(text);
  const bool negative = take_sign(digits);
  // from_chars would also take "inf" and "nan", which are not numbers here.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) != 0 || digits.front() == '.')) {
    return std::nullopt;
  }
  double value = 0.0;
  if (!read_whole(digits, value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int> ScalarInt(std::string_view text) {
  std::string_view digits = without_trailing_space(text);
  const bool negative = take_sign(digits);
  int base = 10;
  // The size tests keep a lone "0" decimal. "0x1F" gives 31 and "-017" gives -15, while "08" fails
  // because 8 is no octal digit. A bare "0x" falls to the octal branch and fails on the x.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    digits.remove_prefix(1);
  }
  // A second sign after the first is not a number.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) return std::nullopt;
  unsigned long long magnitude = 0;
  if (!read_whole(digits, magnitude, base)) return std::nullopt;
  // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not. The
  // sign is applied in long long, where negating 2147483648 cannot overflow.
  const unsigned long long limit = negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
  if (magnitude > limit) return std::nullopt;
  const auto value = static_cast<long long>(magnitude);
  return static_cast<int>(negative ? -value : value);
}

// `out` keeps its value when the answer is false. Only the scalar's text is looked at, so a quoted
// "5" converts too.
bool ConvertNode(const YAML::Node& node, int& out) {
  if (!node.IsScalar()) return false;
  const auto value = ScalarInt(node.Scalar());
  if (value) out = *value;
  return value.has_value();
}

bool ConvertNode(const YAML::Node& node, double& out) {
  if (!node.IsScalar()) return false;
  const auto value = ScalarDouble(node.Scalar());
  if (value) out = *value;
  return value.has_value();
}

// As plain functions, this and the next overload are preferred to the header's template, which
// would read lists through yaml-cpp's conversion.
bool ConvertNode(const YAML::Node& node, std::vector<int>& out) { return convert_list(node, out); }

bool ConvertNode(const YAML::Node& node, std::vector<double>& out) { return convert_list(node, out); }

// With as many words as columns, each in range and none repeated, every scenario must occur, so no
// check for a missing one is needed. The header "2 1 3" gives 1, 0, 2. No words at all give an
// empty result.
std::vector<size_t> ScenarioHeaderColumns(const std::vector<std::string>& words, const std::string& named) {
  std::vector<size_t> scenarios;
  std::vector<bool> named_once(words.size(), false);
  for (const std::string& word : words) {
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    const bool fits = error == std::errc() && end == word.data() + word.size() && number >= 1 &&
                      static_cast<size_t>(number) <= words.size();
    // `fits` must be tested first: it keeps the index number - 1 inside named_once. In a table of
    // two columns "1 3" fails on the range and "2 2" on the repetition.
    if (!fits || named_once[static_cast<size_t>(number - 1)]) {
      throw std::invalid_argument(fmt::format(
          "YAML model issue: The scenario header of {:s} names the scenarios \"{:s}\": a table of {:d} columns names "
          "each of the scenarios 1 to {:d} once, one per column",
          named, fmt::join(words, " "), words.size(), words.size()));
    }
    named_once[static_cast<size_t>(number - 1)] = true;
    scenarios.push_back(static_cast<size_t>(number - 1));
  }
  return scenarios;
}

std::string FoundValueText(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      return node.Scalar();
    case YAML::NodeType::Sequence: {
      std::vector<std::string> items;
      for (const auto& element : node) items.push_back(element.as<std::string>());
      return JoinList(items);
    }
    default:
      return "UNKNOWN: Check file";
  }
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_white_space(text[i])) ++i;
    const size_t begin = i;
    while (i < text.size() && !is_white_space(text[i])) ++i;
    // After trailing white space both loops stop at the end with i equal to begin, and this test
    // keeps an empty word out. The words are copies and do not depend on the text passed in.
    if (i > begin) words.emplace_back(text.substr(begin, i - begin));
  }
  return words;
}

}  // namespace TarqYamlValidation
