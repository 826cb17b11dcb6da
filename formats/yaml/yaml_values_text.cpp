// Number, time and header texts of attribute values in YAML documents.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "core/time/time_detail.h"
#include "formats/yaml/yaml_values.h"

namespace TarqYaml {

namespace {

// Up to this precision a normal double's shortest round-trip digits, when
// there are no more of them than the precision, are also the digits of its
// exact value rounded to the precision: the value lies within half a unit
// in the last place (2^-53 of it) of those digits, less than half a unit of
// the precision's last digit.
constexpr int kShortDigitsPrecisionMax = 15;
// The precision whose exponent rule the exact texts keep: a value of at
// most this many digits is written as "%.14g" writes it.
constexpr int kShortestFormPrecision = 14;

// The digits and the decimal exponent of a value's shortest round-trip text.
struct ShortestDigits {
  bool negative = false;
  std::array<char, 24> digits{};
  int count = 0;
  int exponent = 0;
};

std::optional<ShortestDigits> shortest_digits(double value) {
  std::array<char, 40> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  if (error != std::errc{}) return std::nullopt;
  // "-1.25e+03"
  ShortestDigits shortest;
  const char* at = text.data();
  if (*at == '-') {
    shortest.negative = true;
    ++at;
  }
  for (; at < end && *at != 'e'; ++at) {
    if (*at == '.') continue;
    if (shortest.count == static_cast<int>(shortest.digits.size())) return std::nullopt;
    shortest.digits[static_cast<size_t>(shortest.count++)] = *at;
  }
  if (end - at < 3) return std::nullopt;
  const bool negative_exponent = at[1] == '-';
  for (at += 2; at < end; ++at) shortest.exponent = shortest.exponent * 10 + (*at - '0');
  if (negative_exponent) shortest.exponent = -shortest.exponent;
  return shortest;
}

// The general form of printf "%.*g" written from the given digits: the
// exponent form when the decimal exponent is below -4 or not below the
// precision, else the plain form; no trailing zeros.
void append_general(const ShortestDigits& shortest, int precision, std::string& out) {
  const std::string_view digits(shortest.digits.data(), static_cast<size_t>(shortest.count));
  const int exponent = shortest.exponent;
  if (shortest.negative) out += '-';
  if (exponent < -4 || exponent >= precision) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    fmt::format_to(std::back_inserter(out), "{:d}", magnitude);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto whole = static_cast<size_t>(exponent + 1);
    out += digits.substr(0, whole);
    if (digits.size() > whole) {
      out += '.';
      out += digits.substr(whole);
    } else {
      out.append(whole - digits.size(), '0');
    }
  }
}

// The printf "%.*g" text of a value from its shortest digits, when they are
// its digits at that precision; false, `out` unchanged, otherwise. Values
// with few digits (whole numbers, quarters, cents) are the ones fmt's fixed
// precision path handles slowest.
bool append_general_from_shortest(double value, int precision, std::string& out) {
  if (precision < 1 || precision > kShortDigitsPrecisionMax) return false;
  if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()) return false;
  const std::optional<ShortestDigits> shortest = shortest_digits(value);
  if (!shortest || shortest->count > precision) return false;
  append_general(*shortest, precision, out);
  return true;
}

// The texts every number shares: ".nan" for NaN or `missing`, the
// infinities in YAML's spelling, 0 without a sign. False for any other
// value, `out` unchanged.
bool append_special(double value, double missing, std::string& out) {
  if (std::isnan(value) || value == missing) {
    out += ".nan";
  } else if (std::isinf(value)) {
    // Infinities in YAML's own spelling, which the readers take back.
    out += value > 0 ? ".inf" : "-.inf";
  } else if (value == 0.0) {
    // -0.0 too: a number whose digits are all zero carries no sign, the rule
    // of every printed number (core/values/printed_figure.h).
    out += '0';
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string YamlNumberText(double value, int precision, double missing) {
  std::string text;
  AppendYamlNumberText(value, precision, missing, text);
  return text;
}

std::string YamlExactNumberText(double value, double missing) {
  std::string text;
  AppendYamlExactNumberText(value, missing, text);
  return text;
}

void AppendYamlExactNumberText(double value, double missing, std::string& out) {
  if (append_special(value, missing, out)) return;
  const std::optional<ShortestDigits> shortest = shortest_digits(value);
  if (!shortest) {
    fmt::format_to(std::back_inserter(out), "{:.17g}", value);
    return;
  }
  // Up to 14 digits the text is the one of "%.14g"; a value that needs more
  // gets as many as it needs, at most 17.
  append_general(*shortest, std::max(shortest->count, kShortestFormPrecision), out);
}

void AppendYamlNumberText(double value, int precision, double missing, std::string& out) {
  if (append_special(value, missing, out)) return;
  if (!append_general_from_shortest(value, precision, out)) {
    // The general form of printf "%g"; fmt writes it without a locale, so the
    // decimal point is '.' whatever the process locale says, and without the
    // cost of a stream per number.
    fmt::format_to(std::back_inserter(out), "{:.{}g}", value, precision);
  }
}

std::string YamlIntegerText(long long value) { return std::to_string(value); }

std::string ToYamlTimeText(std::string_view tarq_time) {
  return TarqTimeDetail::to_yaml_timeformat(TarqTimeDetail::parse_tarq_timeformat(tarq_time));
}

std::string FromYamlTimeText(std::string_view yaml_time) {
  return TarqTimeDetail::to_tarq_timeformat(TarqTimeDetail::parse_yaml_timeformat(yaml_time));
}

std::string ScenarioHeaderKey() { return "         Scenario #"; }

}  // namespace TarqYaml
