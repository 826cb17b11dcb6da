/*
 * Turns text into numbers through std::from_chars, which ignores the locale but takes neither
 * leading blanks nor a plus sign. Each reader therefore trims the text, takes off one sign,
 * settles the base from the prefix where it allows one, and parses the bare digits. from_whole
 * then turns the parser's error code and end position into a status, and the sign is applied last.
 * The value stays zero unless the status is kRead.
 */
#include "core/values/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The text without its sign; `negative` tells which sign it had. A second
// sign is left in place, so the digits that follow do not read.
std::string_view unsigned_part(std::string_view text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return text;
}

bool has_hex_prefix(std::string_view text) {
  // A bare "0x" is too short to count as a prefix; it is then read as decimal or octal text and
  // fails on the x.
  return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

template <typename T>
NumberText<T> from_whole(std::string_view digits, std::errc error, const char* end) {
  NumberText<T> result;
  // Range is tested before the end position, so an oversized number followed by other text still
  // reports out of range. "12x" stops at the x and keeps the default kNotANumber.
  if (error == std::errc::result_out_of_range) {
    result.status = NumberTextStatus::kOutOfRange;
  } else if (error == std::errc() && end == digits.data() + digits.size()) {
    result.status = NumberTextStatus::kRead;
  }
  return result;
}

template <typename T>
NumberText<T> floating(std::string_view text) {
  bool negative = false;
  std::string_view digits = unsigned_part(trimmed(text), negative);
  std::chars_format format = std::chars_format::general;
  if (has_hex_prefix(digits)) {
    // The hex format of from_chars expects the digits without their 0x.
    digits.remove_prefix(2);
    format = std::chars_format::hex;
  }
  // from_chars reads a sign of its own; one was taken off already.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return {};
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, format);
  NumberText<T> result = from_whole<T>(digits, error, end);
  // Negating after the read keeps the sign of zero: "-0" gives -0.0.
  if (result.read()) result.value = negative ? -value : value;
  return result;
}

// The magnitude in the given base, then the sign: -2147483648 reads, one more
// is out of range.
NumberText<int> integer(std::string_view digits, bool negative, int base) {
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return {};
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  NumberText<uint64_t> whole = from_whole<uint64_t>(digits, error, end);
  NumberText<int> result;
  result.status = whole.status;
  if (!whole.read()) return result;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) {
    result.status = NumberTextStatus::kOutOfRange;
    return result;
  }
  // The sign is applied in 64 bits because 2147483648 does not fit an int until it is negated.
  const auto signed_magnitude = static_cast<int64_t>(magnitude);
  result.value = static_cast<int>(negative ? -signed_magnitude : signed_magnitude);
  return result;
}

}  // namespace

NumberText<double> TARQ_number_double(std::string_view text) { return floating<double>(text); }

NumberText<float> TARQ_number_single(std::string_view text) { return floating<float>(text); }

NumberText<int> TARQ_number_int(std::string_view text) {
  bool negative = false;
  const std::string_view digits = unsigned_part(trimmed(text), negative);
  return integer(digits, negative, 10);
}

NumberText<int> TARQ_number_int_base(std::string_view text) {
  bool negative = false;
  std::string_view digits = unsigned_part(trimmed(text), negative);
  if (has_hex_prefix(digits)) return integer(digits.substr(2), negative, 16);
  // A lone "0" is left to the decimal reader, since no digits would remain after the cut. "020"
  // reads "20" in base 8 as 16, while "08" is no number because 8 is not an octal digit.
  if (digits.size() > 1 && digits.front() == '0') return integer(digits.substr(1), negative, 8);
  return integer(digits, negative, 10);
}
