// Time-stamp formats, parsed with the date library and written with fmt.
#include "core/time/time_detail.h"

#include <charconv>
#include <sstream>

#include "core/time/time_text_shape.h"
#include "core/version_info.h"

#include <fmt/core.h>

// The date library's parser leaves fields unset on paths GCC cannot follow
// and draws a false maybe-uninitialized warning when it is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <date/date.h>

namespace TarqTimeDetail {

ParseTimeException::ParseTimeException(const std::string& message) : std::invalid_argument(message) {}

namespace {

using std::chrono::milliseconds;

// The parse specifiers are process-wide texts built with the version texts.
const std::string& json_time_specifier() { return tarq_time_format::json(); }
const std::string& tarq_time_specifier() { return tarq_time_format::tarq(); }
const std::string& yaml_time_specifier() { return tarq_time_format::yaml(); }

struct CivilTime {
  int year, month, day, hour, minute, second, millisecond;
};

// Days are split off rounding towards minus infinity, so that instants
// before 1970 keep a time of day between 0 and 86 399 999 ms.
CivilTime civil_of(TimePoint t) {
  const date::sys_days day = date::floor<date::days>(t);
  const long long ms = (t - day).count();
  const date::year_month_day ymd{day};
  return CivilTime{static_cast<int>(ymd.year()),
                   static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day())),
                   static_cast<int>(ms / 3600000),
                   static_cast<int>(ms / 60000 % 60),
                   static_cast<int>(ms / 1000 % 60),
                   static_cast<int>(ms % 1000)};
}

template <typename Duration>
std::optional<date::sys_time<Duration>> parse_with(std::string_view text, const std::string& specifier) {
  if (!reaches_seconds_field(text, specifier)) return std::nullopt;
  std::istringstream in{std::string(text)};
  date::sys_time<Duration> t{};
  in >> date::parse(specifier, t);
  if (in.fail() || in.bad()) return std::nullopt;
  return t;
}

// Characters 15 to 17 of a TARQ stamp read like std::from_chars for int: an
// optional minus sign and the digits up to the first other character.
milliseconds tarq_milliseconds(std::string_view text) {
  if (text.size() < 17) return milliseconds{0};
  int value = 0;
  const char* first = text.data() + 14;
  const auto [end, error] = std::from_chars(first, text.data() + 17, value);
  (void)end;
  return error == std::errc{} ? milliseconds{value} : milliseconds{0};
}

std::optional<TimePoint> parse_tarq(std::string_view text) {
  const auto seconds = parse_with<std::chrono::seconds>(text, tarq_time_specifier());
  if (!seconds) return std::nullopt;
  return TimePoint{std::chrono::duration_cast<milliseconds>(seconds->time_since_epoch())} + tarq_milliseconds(text);
}

[[noreturn]] void throw_unparsable(const char* form, std::string_view text, const std::string& specifier) {
  throw ParseTimeException(
      fmt::format("Unable to parse {:s} timeformat '{:s}' with specifier '{:s}'", form, text, specifier));
}

// "YYYY-MM-DD", the separator, "hh:mm:ss", ".mmm" only where there are
// milliseconds, then the suffix.
std::string date_and_time_text(TimePoint t, char separator, std::string_view suffix) {
  const CivilTime c = civil_of(t);
  std::string text = fmt::format("{:04d}-{:02d}-{:02d}{:c}{:02d}:{:02d}:{:02d}", c.year, c.month, c.day, separator,
                                 c.hour, c.minute, c.second);
  if (c.millisecond != 0) text += fmt::format(".{:03d}", c.millisecond);
  text += suffix;
  return text;
}

}  // namespace

std::string to_json_timeformat(TimePoint t) { return date_and_time_text(t, 'T', "Z"); }

std::string to_yaml_timeformat(TimePoint t) { return date_and_time_text(t, ' ', ""); }

std::string to_tarq_timeformat(TimePoint t) {
  const CivilTime c = civil_of(t);
  return fmt::format("{:04d}{:02d}{:02d}{:02d}{:02d}{:02d}{:03d}", c.year, c.month, c.day, c.hour, c.minute, c.second,
                     c.millisecond);
}

TimePoint make_tarq_time(short year, short month, short day, int hour, short minute, short second,
                         short millisecond) {
  // Whole months carry into years first, then the rest is plain arithmetic
  // on days and milliseconds.
  const int months = year * 12 + (month - 1);
  const int carried_year = months >= 0 ? months / 12 : (months - 11) / 12;
  const unsigned month_of_year = static_cast<unsigned>(months - carried_year * 12 + 1);
  const date::sys_days first_of_month{date::year{carried_year} / date::month{month_of_year} / date::day{1}};
  return TimePoint{first_of_month} + date::days{day - 1} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second} + milliseconds{millisecond};
}

std::string normalize_tarq_time_string(std::string_view text) {
  if (text.size() < 8) {
    throw ParseTimeException(
        fmt::format("TARQ time stamp '{:s}' is too short, it must contain at least 8 digits (yyyymmdd)", text));
  }
  if (text.size() < 17) return fmt::format("{:0<{}}", text, 17);
  return std::string(text.substr(0, 17));
}

TimePoint parse_json_timeformat(std::string_view text) {
  const auto t = parse_json_timeformat_opt(text);
  if (!t) throw_unparsable("JSON", text, json_time_specifier());
  return *t;
}

std::optional<TimePoint> parse_json_timeformat_opt(std::string_view text) {
  return parse_with<milliseconds>(text, json_time_specifier());
}

TimePoint parse_yaml_timeformat(std::string_view text) {
  const auto t = parse_with<milliseconds>(text, yaml_time_specifier());
  if (!t) throw_unparsable("YAML", text, yaml_time_specifier());
  return *t;
}

TimePoint parse_tarq_timeformat(std::string_view text) {
  const auto t = parse_tarq(text);
  if (!t) throw_unparsable("TARQ", text, tarq_time_specifier());
  return *t;
}

std::optional<TimePoint> parse_tarq_timeformat_opt(std::string_view text) { return parse_tarq(text); }

std::chrono::seconds diff_tarq_timeformats(std::string_view first, std::string_view second) {
  const TimePoint a = parse_tarq_timeformat(first);
  const TimePoint b = parse_tarq_timeformat(second);
  return std::chrono::duration_cast<std::chrono::seconds>(b - a);
}

}  // namespace TarqTimeDetail
