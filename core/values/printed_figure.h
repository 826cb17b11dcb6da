// The one rule of every number the library prints, in files and messages
// alike: a number whose printed digits are all zero carries no minus sign.
// A value that rounds to zero at the printed decimals (or is -0.0) prints
// as "0.00" or "0", never as "-0.00" or "-0". The writers print through
// the functions below, which apply the rule to every floating-point
// conversion and to nothing else (names and texts pass unchanged).
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

// Whether the text of one printed number carries a minus sign while every
// digit of its mantissa is 0 ("-0.00", "  -0", "-0.000e+00"). Such a number
// is printed again as +0.0 with the same format, so that its width, its
// justification and its flags stay as the format asks.
bool TARQ_prints_negative_zero(const std::string& number_text);

// printf formatting with the rule applied to each floating-point
// conversion (f, F, e, E, g, G, a, A). The conversion "%n" is not taken.
std::string TARQ_vformat_figures(const char* format, std::va_list args);
std::string TARQ_format_figures(const char* format, ...) __attribute__((format(printf, 1, 2)));

// fprintf with the rule; returns the number of characters written, or a
// negative number when the write failed (as fprintf does).
int TARQ_fprintf(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A double that fmt prints by the rule, with any floating-point format
// options: fmt::format("{:.2f}", TARQ_figure(value)).
struct PrintedFigure {
  double value;
};
inline PrintedFigure TARQ_figure(double value) { return {value}; }

template <>
struct fmt::formatter<PrintedFigure> {
  // The replacement field as written ("{:.2f}"), to format the value with.
  char field[32] = "{:";

  constexpr auto parse(fmt::format_parse_context& context) {
    auto it = context.begin();
    std::size_t n = 2;
    while (it != context.end() && *it != '}') {
      if (n + 2 >= sizeof field) throw fmt::format_error("figure format too long");
      field[n++] = *it++;
    }
    field[n++] = '}';
    field[n] = '\0';
    return it;
  }

  template <typename Context>
  auto format(const PrintedFigure& figure, Context& context) const {
    std::string text = fmt::format(fmt::runtime(field), figure.value);
    if (TARQ_prints_negative_zero(text)) text = fmt::format(fmt::runtime(field), 0.0);
    return std::copy(text.begin(), text.end(), context.out());
  }
};

// An argument of an fmt writer as it prints: a floating-point value as a
// PrintedFigure, anything else unchanged. A writer's helper that formats
// with fmt::format_string<TarqPrinted<Args>...> and passes
// TARQ_printed(args)... prints every number by the rule.
template <typename T>
decltype(auto) TARQ_printed(T&& value) {
  if constexpr (std::is_floating_point_v<std::decay_t<T>>) {
    return TARQ_figure(static_cast<double>(value));
  } else {
    return std::forward<T>(value);
  }
}
template <typename T>
using TarqPrinted = decltype(TARQ_printed(std::declval<T>()));

// Appends the fmt formatting of the arguments to `out`, every number by the
// rule.
template <typename... Args>
void TARQ_append_figures(std::string& out, fmt::format_string<TarqPrinted<Args>...> format, Args&&... args) {
  // The format is checked against the arguments as printed, where the call
  // is compiled; the arguments go to fmt as printed.
  fmt::vformat_to(std::back_inserter(out), fmt::string_view(format), fmt::make_format_args(TARQ_printed(args)...));
}
