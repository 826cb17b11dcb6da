// Conversions between ISO-8859-1 and UTF-8, and ISO-8859-1 upper-casing.
#include "core/text_encoding.h"

namespace {

// Continuation bytes have the bit pattern 10xxxxxx, 0x80 to 0xBF.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The text ends at the view's end or at its first zero byte.
std::string_view up_to_first_nul(std::string_view text) {
  if (text.data() == nullptr) return {};
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

// A lead byte loads its payload bits into code_point, each continuation byte shifts in six more,
// and the character is written once the next byte no longer continues it.
std::string UTF8toISO8859_1(std::string_view text) {
  std::string result;
  if (text.data() == nullptr) return result;
  result.reserve(text.size());
  text = up_to_first_nul(text);
  unsigned int code_point = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool next_continues =
        i + 1 < text.size() && is_continuation(static_cast<unsigned char>(text[i + 1]));
    if (byte < 0x80) {
      code_point = byte;
    } else if (byte < 0xC0) {
      code_point = (code_point << 6) | (byte & 0x3F);
    } else if (byte < 0xE0) {
      // For "æ", the bytes C3 A6: the lead gives 0x03, then (0x03 << 6) | 0x26 is 0xE6.
      code_point = byte & 0x1F;
    } else if (byte < 0xF0) {
      code_point = byte & 0x0F;
    } else {
      code_point = byte & 0x07;
    }
    // Characters above 0xFF have no ISO-8859-1 byte and are dropped without a substitute.
    if (!next_continues && code_point <= 0xFF) result.push_back(static_cast<char>(code_point));
  }
  return result;
}

std::string ISO8859_1toUTF8(std::string_view text) {
  std::string result;
  if (text.data() == nullptr) return result;
  // One input byte becomes at most two output bytes, so the string never has to grow.
  result.reserve(text.size() * 2);
  for (const char c : up_to_first_nul(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      result.push_back(c);
    } else {
      // The top two bits go into the lead byte and the low six into the continuation: 0xE6 becomes
      // C3 A6.
      result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return result;
}

char* TARQ_str_upper(char* text) {
  if (text == nullptr) return text;
  for (char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    switch (byte) {
      case 0xE6: *p = static_cast<char>(0xC6); break;  // æ -> Æ
      case 0xF8: *p = static_cast<char>(0xD8); break;  // ø -> Ø
      case 0xE5: *p = static_cast<char>(0xC5); break;  // å -> Å
      default:
        // The C locale's toupper: only a-z change.
        if (byte >= 'a' && byte <= 'z') *p = static_cast<char>(byte - 'a' + 'A');
        break;
    }
  }
  return text;
}
