/*
 * Reads the reserve type of four kinds of capability objects and stores it as a string attribute
 * in the object library. The keyword selects a row of one table, which gives the library's type
 * name; the object is then found or made under the line's name, and the line after it supplies the
 * value. The line test and the reader share the table and the data code, so a line the test
 * accepts is one the reader can take.
 */
#include "formats/ascii/sections/ascii_capability_sections.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_attribute_lines.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Serves twice: as the data code expected on the keyword line and as the name of the library
// attribute that takes the value.
constexpr std::string_view kReserveTypeCode = "reserve_type_name";

struct CapabilityKind {
  std::string_view keyword;
  std::string_view type_name;
};

// The pump's capability reads its reserve type as the others do: the model
// writers write it, and a model read back keeps it.
// clang-format off
constexpr CapabilityKind kCapabilityKinds[] = {
    {"GEN_RESERVE_CAPABILITY",         "gen_reserve_capability"},
    {"PLANT_RESERVE_CAPABILITY",       "plant_reserve_capability"},
    {"NEEDLE_COMB_RESERVE_CAPABILITY", "needle_comb_reserve_capability"},
    {"PUMP_RESERVE_CAPABILITY",        "pump_reserve_capability"},
};
// clang-format on

const CapabilityKind* kind_of(std::string_view keyword) {
  for (const CapabilityKind& kind : kCapabilityKinds) {
    if (kind.keyword == keyword) return &kind;
  }
  return nullptr;
}

// Empty when the library does not know the type. Looking for the name first lets a repeated line
// change the object made before instead of making a second one.
std::optional<size_t> find_or_create(tarq_lib_system& lib, std::string_view type_name, std::string_view name) {
  const std::optional<size_t> type = lib.FindObjectTypeIndex(type_name);
  if (!type) return std::nullopt;
  if (const std::optional<size_t> found = lib.FindObjectIndex(*type, name)) return found;
  return lib.CreateObject(type_name, name);
}

BlockResult unknown_data(tarq_sys* sys, const KeywordLine& line) {
  const std::string text = fmt::format("{:s} {:s} {:s}", line.keyword, line.name, line.code);
  return BlockResult{0, 1, TARQ_worst_status(0, TARQ_mess_print_mess(sys, kMessageUnknownData, text.c_str()))};
}

std::string upper(std::string_view word) {
  std::string text(word);
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

bool TARQ_is_reserve_type_line(const KeywordLine& line) {
  return line.code == kReserveTypeCode && kind_of(line.keyword) != nullptr;
}

BlockResult read_reserve_capability_section(AsciiInput& input, const KeywordLine& line) {
  const CapabilityKind* kind = kind_of(line.keyword);
  tarq_lib_system& lib = *input.sys()->lib_system;
  const std::optional<size_t> capability = kind ? find_or_create(lib, kind->type_name, line.name) : std::nullopt;
  if (!capability || line.code != kReserveTypeCode) return unknown_data(input.sys(), line);
  const char* value_line = next_block_line(input);
  if (value_line == nullptr) {
    BlockResult missing;
    report_missing_line(input, fmt::format("{:s} {:s} {:s}", line.keyword, line.name, line.code), "the value line",
                        missing);
    return missing;
  }
  // The line as the writers write a text (in double quotes), then its first word.
  const std::string text = ascii_string_value(value_line);
  // The words are views into text, which must therefore stay alive until the type has been built.
  const std::vector<std::string_view> words = split_words(text, kBlankSeparators);
  const std::optional<size_t> attribute = lib.FindAttributeTypeIndex(*lib.GetObjectTypeIndexOfObject(*capability),
                                                                     kReserveTypeCode);
  // The mark of a capability whose type is not given reads back as written.
  const std::string_view first = words.empty() ? std::string_view() : words.front();
  // Both sides are put in upper case for the comparison, so the not-set mark is known in any
  // letter case and stored in its own spelling. Another word such as abc is stored as ABC, and a
  // line without words gives an empty type.
  const std::string type = upper(first) == upper(kReserveTypeNotSet) ? std::string(kReserveTypeNotSet) : upper(first);
  if (attribute) lib.SetStringValue(*capability, *attribute, type);
  return {};
}
