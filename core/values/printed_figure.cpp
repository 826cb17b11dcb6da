/*
 * Formats printf-style text one conversion at a time, so that a floating-point result can be
 * checked and printed again before it joins the output. The main loop copies literal text, has
 * each conversion parsed into a directive of its own, and passes that directive to snprintf with
 * one argument of the matching type. Parsing and formatting advance the same argument list, so a
 * conversion's '*' numbers must be taken before its value. The string and file writers both go
 * through this loop.
 */
#include "core/values/printed_figure.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// One conversion of a format: its text with every '*' replaced by the
// number taken for it, the length modifier and the conversion character.
struct Conversion {
  std::string directive = "%";
  // Points into the caller's format string, so it is valid only as long as that string.
  std::string_view length;
  char kind = '\0';
};

// strchr also finds the terminating zero, so without the first test the flag loop would run past
// the end of the format.
bool is_flag(char c) { return c != '\0' && std::strchr("-+ #0'", c) != nullptr; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A width or precision: digits as they stand, '*' by the next int argument.
void take_number(const char*& p, Conversion& conversion, std::va_list& args) {
  if (*p == '*') {
    // A negative width turns into a minus flag: "%*d" with -8 becomes "%-8d", which justifies left
    // as printf does.
    conversion.directive += std::to_string(va_arg(args, int));
    ++p;
    return;
  }
  while (is_digit(*p)) conversion.directive += *p++;
}

// Reads the conversion that starts after a '%' at `p`, moving `p` past it.
Conversion read_conversion(const char*& p, std::va_list& args) {
  Conversion conversion;
  while (is_flag(*p)) conversion.directive += *p++;
  take_number(p, conversion, args);
  if (*p == '.') {
    conversion.directive += *p++;
    take_number(p, conversion, args);
  }
  const char* length_start = p;
  // Two-letter modifiers come before their one-letter beginnings; otherwise "lld" would match "l"
  // and take the second l as the conversion character.
  for (const std::string_view length : {"hh", "ll", "h", "l", "L", "q", "j", "z", "Z", "t"}) {
    if (std::strncmp(p, length.data(), length.size()) == 0) {
      p += length.size();
      break;
    }
  }
  conversion.length = std::string_view(length_start, static_cast<std::size_t>(p - length_start));
  conversion.directive.append(length_start, p);
  conversion.kind = *p;
  // The terminating zero is not stepped over, so the caller's loop still sees the end of the
  // format.
  if (*p != '\0') conversion.directive += *p++;
  return conversion;
}

template <typename T>
void append_formatted(std::string& out, const std::string& directive, T value) {
  char buffer[128];
  const int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  // n counts the characters without the terminator. The second call may write that zero onto the
  // string's own terminator, hence size() + 1.
  std::string text(static_cast<std::size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, directive.c_str(), value);
  out += text;
}

// The argument types of an integer conversion by its length modifier.
template <typename Plain, typename Long, typename LongLong, typename Size, typename Max>
void append_integer(std::string& out, const Conversion& c, std::va_list& args) {
  if (c.length == "ll" || c.length == "q" || c.length == "L") {
    append_formatted(out, c.directive, va_arg(args, LongLong));
  } else if (c.length == "l") {
    append_formatted(out, c.directive, va_arg(args, Long));
  } else if (c.length == "z" || c.length == "Z" || c.length == "t") {
    append_formatted(out, c.directive, va_arg(args, Size));
  } else if (c.length == "j") {
    append_formatted(out, c.directive, va_arg(args, Max));
  } else {
    // "h" and "hh" arrive here too, since such arguments are promoted to int; the modifier kept in
    // the directive makes snprintf narrow them.
    append_formatted(out, c.directive, va_arg(args, Plain));
  }
}

// A floating-point conversion by the rule: a number that prints as a
// negative zero prints as +0.0 does.
template <typename T>
void append_figure(std::string& out, const std::string& directive, T value) {
  std::string number;
  append_formatted(number, directive, value);
  // The number is formatted apart from the output, so the test sees this number only. For -0.004,
  // "%6.2f" first gives " -0.00" and then "  0.00", with the width kept.
  if (TARQ_prints_negative_zero(number)) {
    number.clear();
    append_formatted(number, directive, T{0});
  }
  out += number;
}

void append_floating(std::string& out, const Conversion& c, std::va_list& args) {
  if (c.length == "L") {
    append_figure(out, c.directive, va_arg(args, long double));
  } else {
    append_figure(out, c.directive, va_arg(args, double));
  }
}

void append_conversion(std::string& out, const Conversion& c, std::va_list& args) {
  switch (c.kind) {
    case 'd': case 'i':
      append_integer<int, long, long long, std::ptrdiff_t, std::intmax_t>(out, c, args);
      break;
    case 'o': case 'u': case 'x': case 'X':
      append_integer<unsigned int, unsigned long, unsigned long long, std::size_t, std::uintmax_t>(out, c, args);
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      append_floating(out, c, args);
      break;
    case 'c':
      append_formatted(out, c.directive, va_arg(args, int));
      break;
    case 's':
      append_formatted(out, c.directive, va_arg(args, const char*));
      break;
    case 'p':
      append_formatted(out, c.directive, va_arg(args, void*));
      break;
    // The pointer still has to be taken, or the conversions after it would read the wrong
    // argument.
    case 'n':
      (void)va_arg(args, int*);  // writes nothing back
      break;
    default:
      out += c.directive;  // an incomplete or unknown conversion stands as written
      break;
  }
}

}  // namespace

bool TARQ_prints_negative_zero(const std::string& number_text) {
  const std::size_t minus = number_text.find('-');
  if (minus == std::string::npos) return false;
  // The mantissa: digits and the decimal point up to an exponent or the end.
  std::size_t i = minus + 1;
  // Without this skip the x of "-0x0p+0" would end the scan and the zero would be missed.
  if (number_text.compare(i, 2, "0x") == 0 || number_text.compare(i, 2, "0X") == 0) i += 2;
  bool digit_seen = false;
  for (; i < number_text.size(); ++i) {
    const char c = number_text[i];
    if (c == '0') {
      digit_seen = true;
    } else if (c != '.') {
      break;
    }
  }
  // "-0.000e+00" stops at the e and counts as zero, "-0.05" stops at the 5 and does not, and
  // "-inf" has no digit seen. The space allows for padding after a left-justified number.
  return digit_seen && (i == number_text.size() || std::strchr("eEpP ", number_text[i]) != nullptr);
}

std::string TARQ_vformat_figures(const char* format, std::va_list args) {
  std::string out;
  if (format == nullptr) return out;
  std::va_list walk;
  // The helpers take the list by reference, which a va_list parameter cannot supply where the type
  // is an array; the local copy can, and it leaves the caller's list where it was.
  va_copy(walk, args);
  for (const char* p = format; *p != '\0';) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      out += p;
      break;
    }
    out.append(p, static_cast<std::size_t>(percent - p));
    p = percent + 1;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    const Conversion conversion = read_conversion(p, walk);
    append_conversion(out, conversion, walk);
  }
  va_end(walk);
  return out;
}

std::string TARQ_format_figures(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = TARQ_vformat_figures(format, args);
  va_end(args);
  return text;
}

int TARQ_fprintf(std::FILE* file, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = TARQ_vformat_figures(format, args);
  va_end(args);
  // Writing by size rather than up to a zero byte keeps a zero character printed by "%c". An empty
  // text writes nothing and returns 0.
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) return -1;
  return static_cast<int>(text.size());
}
