#include "api/object_names.h"

#include <string>

#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"

namespace {

// The name as it is shown in a refusal: quoted UTF-8, a NUL as \0.
std::string shown_name(std::string_view utf8) {
  std::string shown = "\"";
  for (const char c : utf8) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

[[noreturn]] void refuse(std::string_view type_name, std::string_view shown, std::string_view reason) {
  throw TarqCoreException(R"(Object name {:s} of type "{:s}" is refused: {:s})", shown, type_name, reason);
}

constexpr std::string_view kNullName = "a name must be given";
constexpr std::string_view kEmptyName = "a name must not be empty";
constexpr std::string_view kNulInName = "a name must not hold a NUL character";
constexpr std::string_view kBeyondLatin1 = "a name may only hold characters up to U+00FF";

}  // namespace

void TARQ_check_object_name(std::string_view type_name, const char* name) {
  if (name == nullptr) refuse(type_name, "null", kNullName);
  if (*name == '\0') refuse(type_name, "\"\"", kEmptyName);
}

void TARQ_check_utf8_object_name(std::string_view type_name, std::string_view name, bool is_null) {
  if (is_null) refuse(type_name, "null", kNullName);
  if (name.empty()) refuse(type_name, "\"\"", kEmptyName);
  if (name.find('\0') != std::string_view::npos) refuse(type_name, shown_name(name), kNulInName);
  // The conversion keeps every character up to U+00FF and drops the others;
  // only a name that comes back unchanged is held as given.
  if (ISO8859_1toUTF8(UTF8toISO8859_1(name)) != name) refuse(type_name, shown_name(name), kBeyondLatin1);
}
