// Date formatting with month and weekday names, date-text tests and the
// current local time with the offset kept from TIME_OFFSET.
#include "core/time/date_format.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "core/time/time_routines.h"
#include "core/time/time_text_fields.h"
#include "core/values/unit_codes.h"

using tarq_time::read_time_text;
using tarq_time::TimeFields;

namespace {

// ---- Month and weekday names ----

// Twelve month names (January first) and seven weekday names (Monday first).
using NameTable = std::array<const char*, 19>;

// clang-format off
constexpr NameTable kEnglishNames = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

// ISO-8859-1 like all other text inside the system: "ø" is the byte 0xF8.
constexpr NameTable kNorwegianNames = {
    "januar", "februar", "mars", "april", "mai", "juni",
    "juli", "august", "september", "oktober", "november", "desember",
    "mandag", "tirsdag", "onsdag", "torsdag", "fredag", "l\xF8rdag", "s\xF8ndag",
};
// clang-format on

bool equals_ignoring_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  // Equal only if both texts ended together; a mere prefix does not match.
  return *a == *b;
}

// Chosen once per process at the first use; later changes of the variables
// have no effect.
const NameTable& names() {
  // TIME_language wins whenever it is set, whatever its value; HKW_LANGUAGE is read only when the
  // first is absent. Anything but the two Norwegian spellings selects English.
  static const NameTable& table = [] () -> const NameTable& {
    const char* language = std::getenv("TIME_language");
    if (language == nullptr) language = std::getenv("HKW_LANGUAGE");
    const bool norwegian =
        language != nullptr && (equals_ignoring_case(language, "NORSK") || equals_ignoring_case(language, "NORWEGIAN"));
    return norwegian ? kNorwegianNames : kEnglishNames;
  }();
  return table;
}

const char* month_name(int month) { return month >= 1 && month <= 12 ? names()[month - 1] : ""; }
// Weekdays follow the twelve months in the table, so Monday (1) is index 12 and Sunday (7) index
// 18. A number out of range gives an empty name.
const char* weekday_name(int weekday) { return weekday >= 1 && weekday <= 7 ? names()[11 + weekday] : ""; }

// ---- Directives ----

constexpr std::string_view kNumberLetters = "DHMWYhmswy";
constexpr std::string_view kNameLetters = "Mw";
constexpr std::string_view kSpecCharacters = "-+ 0123456789.";
// Keeps each formatted piece within the 128-byte buffers below: the longest number is 87 digits
// and a sign.
constexpr int kLargestWidth = 87;

// What the number and name directives of one time text show.
struct DateValues {
  TimeFields fields;
  int two_digit_year = 0;
  int weekday = 0;
  int week = 0;
  // Added to the year by the letter 'y', so that a week number can be shown with the year it is
  // counted in.
  int year_shift = 0;
};

DateValues values_of(const char* text) {
  DateValues v;
  v.fields = read_time_text(text);
  // 2024 becomes 24, while years up to 999 stay as they are.
  v.two_digit_year = v.fields.year > 999 ? v.fields.year % 100 : v.fields.year;
  TIME_weekno(v.fields.year, v.fields.month, v.fields.day, &v.weekday, &v.week, &v.year_shift);
  return v;
}

// after_two is set when the field format ends in '2'. It matters only for 'Y' and 'y', where it
// selects the two-digit year.
int number_value(const DateValues& v, char letter, bool after_two) {
  const TimeFields& f = v.fields;
  switch (letter) {
    case 'D': return f.day;
    case 'M': return f.month;
    case 'Y': return after_two ? v.two_digit_year : f.year;
    case 'h': return f.hour;
    // 'H' numbers the hours from 1 where 'h' numbers them from 0: midnight is 1 with 'H' and 0
    // with 'h'.
    case 'H': return f.hour + 1;
    case 'm': return f.minute;
    case 's': return f.second;
    case 'W': return v.week;
    case 'w': return v.weekday;
    case 'y': return (after_two ? v.two_digit_year : f.year) + v.year_shift;
    default: return 0;
  }
}

// A field format is printf flags, then an optional width, then an optional '.' and
// precision; width and precision at most kLargestWidth so that no piece
// grows without bound.
bool field_format_is_well_formed(std::string_view field_format) {
  std::size_t i = 0;
  while (i < field_format.size() && std::string_view("-+ 0").find(field_format[i]) != std::string_view::npos) ++i;
  // Absent digits are accepted, since width and precision are both optional. Stopping as soon as
  // the value passes the limit also keeps a long run of digits from overflowing the int.
  auto read_number = [&]() {
    int value = 0;
    while (i < field_format.size() && std::isdigit(static_cast<unsigned char>(field_format[i]))) {
      value = value * 10 + (field_format[i] - '0');
      if (value > kLargestWidth) return false;
      ++i;
    }
    return true;
  };
  if (!read_number()) return false;
  if (i < field_format.size() && field_format[i] == '.') {
    ++i;
    if (!read_number()) return false;
  }
  // Leftover characters, such as a flag after the width or a second '.', make the format invalid.
  return i == field_format.size();
}

// Formats one value with a checked field format; the format is built only from the
// characters field_format_is_well_formed accepts.
std::string format_number(std::string_view field_format, int value) {
  // "02" becomes "%02d", which shows 7 as "07".
  const std::string format = "%" + std::string(field_format) + "d";
  char piece[128];
  std::snprintf(piece, sizeof piece, format.c_str(), value);
  return piece;
}

// A precision cuts the name: ".3" becomes "%.3s" and shows "January" as "Jan".
std::string format_name(std::string_view field_format, const char* name) {
  const std::string format = "%" + std::string(field_format) + "s";
  char piece[128];
  std::snprintf(piece, sizeof piece, format.c_str(), name);
  return piece;
}

// ---- The kept offset from TIME_OFFSET ----

struct KeptOffset {
  std::array<long, 7> fields{};  // years, months, days, hours, minutes, seconds, milliseconds
  int unit = -1;                 // -1: the field offsets apply
  long amount = 0;
};

// Reads the clock without the kept offset. It must stay that way: offset_of calls it while
// kept_offset is still initializing its static, and a shifted time would call back into that
// initialization.
std::string now_text() {
  char text[TIME_TEXT_BUFFER_SIZE];
  TIME_find_curr_date(text);
  return text;
}

// Fields are read by position, and those the text does not reach stay 0: "20240115" gives 2024, 1,
// 15 and four zeros.
std::array<long, 7> read_long_fields(const char* text) {
  std::array<long, 7> f{};
  std::sscanf(text, "%4ld%2ld%2ld%2ld%2ld%2ld%3ld", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
  return f;
}

// The form of the value decides its meaning. A leading sign marks an offset written field by
// field, so "+00000001" is one day ahead. Otherwise the value names a point in time, and its
// length decides whether the distance from now is kept per field, in hours or in seconds.
KeptOffset offset_of(const std::string& value) {
  KeptOffset kept;
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
    kept.fields = read_long_fields(value.c_str() + 1);
    if (value[0] == '-') {
      // The sign stands once in front but applies to each field.
      for (long& field : kept.fields) field = -field;
    }
  } else if (value.size() <= 6) {
    // Both arguments are copies because TIME_find_offset shortens the longer text in place.
    std::string now = now_text();
    std::string named = value;
    TIME_find_offset(now.data(), named.data(), kept.fields.data());
  } else if (value.size() <= 8) {
    kept.unit = unit::HOUR;
    // Truncation is toward zero: 5.7 hours become 5 and -5.7 become -5.
    kept.amount = static_cast<long>(std::trunc(TIME_timediff(now_text().c_str(), value.c_str(), unit::HOUR)));
  } else {
    kept.unit = unit::SECOND;
    kept.amount = static_cast<long>(std::trunc(TIME_timediff(now_text().c_str(), value.c_str(), unit::SECOND)));
  }
  return kept;
}

const KeptOffset& kept_offset() {
  // The environment is read and the distance from now measured once, at the first use. Later calls
  // add this same offset to the current clock, so the shifted time moves on instead of standing at
  // the named moment.
  static const KeptOffset kept = [] {
    const char* value = std::getenv("TIME_OFFSET");
    return value == nullptr ? KeptOffset{} : offset_of(value);
  }();
  return kept;
}

// localtime_r fills the caller's struct rather than a shared static one. When it returns false,
// now must not be used.
bool local_now(std::tm& now) {
  const std::time_t t = std::time(nullptr);
  return localtime_r(&t, &now) != nullptr;
}

// Copies a shifted 17-digit text back over the caller's text (18 bytes).
void copy_time_text(char* to, const char* from) { std::snprintf(to, TIME_TEXT_BUFFER_SIZE, "%s", from); }

}  // namespace

// Walks the pattern once, copying plain characters and replacing directives made of an introducer,
// an optional field format and a letter. The time text is read once up front, so all directives
// show the same values. A null pattern gives an empty string.
std::string format_date(const char* text, const char* pattern) {
  std::string out;
  if (pattern == nullptr) return out;
  const DateValues v = values_of(text);
  const std::string_view p(pattern);
  std::size_t i = 0;
  while (i < p.size()) {
    const char introducer = p[i];
    if (introducer != '%' && introducer != '#' && introducer != '$') {
      out += introducer;
      ++i;
      continue;
    }
    // '%' takes the number letters; '#' and '$' both take only the name letters, so 'M' is the
    // month's number after '%' and its name after the other two.
    const std::string_view letters = introducer == '%' ? kNumberLetters : kNameLetters;
    std::size_t j = i + 1;
    // Collects the field format: j stops at the directive's letter, at a character that fits
    // neither set, or at the end of the pattern.
    while (j < p.size() && letters.find(p[j]) == std::string_view::npos &&
           kSpecCharacters.find(p[j]) != std::string_view::npos) {
      ++j;
    }
    const std::string_view field_format = p.substr(i + 1, j - i - 1);
    if (j == p.size()) {  // the pattern ends inside the directive
      // An unfinished directive is written with '%' whichever introducer began it.
      out += '%';
      out += field_format;
      break;
    }
    // "%5x" breaks off at 'x', so "%5" is copied and 'x' is read next as plain text. "%99D" has
    // its letter but too large a width, so all of it is copied.
    if (letters.find(p[j]) == std::string_view::npos || !field_format_is_well_formed(field_format)) {
      // Not a directive: copy it as written and read on from the character
      // that broke it off (or from after its letter).
      const std::size_t end = letters.find(p[j]) == std::string_view::npos ? j : j + 1;
      out += p.substr(i, end - i);
      i = end;
      continue;
    }
    const char letter = p[j];
    if (introducer == '%') {
      // "%04Y" shows 2024 as "2024", while "%02Y" ends in '2' and shows "24".
      out += format_number(field_format, number_value(v, letter, !field_format.empty() && field_format.back() == '2'));
    } else {
      out += format_name(field_format, letter == 'M' ? month_name(v.fields.month) : weekday_name(v.weekday));
    }
    i = j + 1;
  }
  return out;
}

extern "C" {

// The caller's buffer must hold the whole result and its zero byte, as no size is passed. The
// result is complete before the copy, so output may be the same buffer as text or pattern.
void TIME_formdate(const char* text, const char* pattern, char* output) {
  if (output == nullptr) return;
  const std::string result = format_date(text, pattern);
  std::memcpy(output, result.c_str(), result.size() + 1);
}

// Lower-cases the caller's text in place, then matches the shortest prefixes that tell the English
// and Norwegian month names apart. Anything may follow the prefix; 0 means no month.
int TIME_monthname_to_num(char* name) {
  if (name == nullptr) return 0;
  for (char* c = name; *c != '\0'; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  const std::string_view n(name);
  auto starts = [&n](std::string_view prefix) { return n.substr(0, prefix.size()) == prefix; };
  if (starts("ja")) return 1;
  if (starts("fe")) return 2;
  // Three letters are needed here because March and May share "ma", as June and July share "ju"
  // further down.
  if (starts("mar")) return 3;
  if (starts("ap")) return 4;
  if (starts("mai") || starts("may")) return 5;
  if (starts("jun")) return 6;
  if (starts("jul")) return 7;
  if (starts("au")) return 8;
  if (starts("se")) return 9;
  if (starts("ok") || starts("oc")) return 10;
  if (starts("n")) return 11;
  if (starts("d")) return 12;
  return 0;
}

void TIME_string_to_lower(char* text) {
  if (text == nullptr) return;
  for (unsigned char* c = reinterpret_cast<unsigned char*>(text); *c != '\0'; ++c) {
    switch (*c) {
      // The C locale's tolower leaves these three bytes unchanged, so they are mapped by hand.
      case 0xC6: *c = 0xE6; break;  // Æ
      case 0xD8: *c = 0xF8; break;  // Ø
      case 0xC5: *c = 0xE5; break;  // Å
      default: *c = static_cast<unsigned char>(std::tolower(*c));
    }
  }
}

// Returns the length of a text made up of digits alone. Empty and mixed texts both give 0, so a
// result above 0 is the test for a number.
int TIME_string_digit(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  int length = 0;
  for (const char* c = text; *c != '\0'; ++c, ++length) {
    if (!std::isdigit(static_cast<unsigned char>(*c))) return 0;
  }
  return length;
}

// The keywords must match in exact case. A text that gets as far as the month test comes back in
// lower case, even when it is rejected.
int TIME_string_legal(char* text) {
  if (text == nullptr) return 0;
  if (std::strcmp(text, "idag") == 0 || std::strcmp(text, "today") == 0 || std::strcmp(text, "now") == 0) return 1;
  if (TIME_string_digit(text) > 0) return 1;
  return TIME_monthname_to_num(text) > 0 ? 1 : 0;
}

// Applies the offsets one after another, largest unit first, each to the result of the one before.
// The text is rewritten in place, so it needs room for TIME_TEXT_BUFFER_SIZE bytes. The return
// value is 1 in every case.
int TIME_offset_add(char* text, long offsets[7]) {
  // kUnits[i] is the unit code passed to TIME_timeadd for offsets[i]; the two orders must stay in
  // step.
  static constexpr int kUnits[7] = {8, 7, 5, 4, 3, 2, 1};
  if (text == nullptr || offsets == nullptr) return 1;
  for (int i = 0; i < 7; ++i) {
    if (offsets[i] == 0) continue;
    char shifted[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_timeadd(text, shifted, kUnits[i], offsets[i]);
    copy_time_text(text, shifted);
  }
  return 1;
}

int TIME_find_offset(char* text1, char* text2, long offsets[7]) {
  if (text1 == nullptr || text2 == nullptr || offsets == nullptr) return 1;
  const std::size_t length1 = std::strlen(text1);
  const std::size_t length2 = std::strlen(text2);
  // Cutting both texts to the shorter length keeps fields that only one of them has out of the
  // difference. "202403" against "20240115" compares 202403 with 202401 and gives 2 months, all
  // else 0.
  if (length1 > length2) text1[length2] = '\0';
  if (length2 > length1) text2[length1] = '\0';
  const std::array<long, 7> a = read_long_fields(text1);
  const std::array<long, 7> b = read_long_fields(text2);
  // Plain subtraction without borrowing, so neighbouring fields may differ in sign.
  for (int i = 0; i < 7; ++i) offsets[i] = b[i] - a[i];
  return 1;
}

int TIME_find_curr_date(char* output) {
  std::tm now{};
  // Without a local time the output is left untouched, and the return value is still 1.
  if (output == nullptr || !local_now(now)) return 1;
  tarq_time::TimeFields f;
  // struct tm counts years from 1900 and months from 0.
  f.year = now.tm_year + 1900;
  f.month = now.tm_mon + 1;
  f.day = now.tm_mday;
  f.hour = now.tm_hour;
  f.minute = now.tm_min;
  f.second = now.tm_sec;
  tarq_time::write_time_text(f, output);
  return 1;
}

// Hands out the kept offset; a null pointer skips that part. With *unit at -1 the seven fields
// apply, otherwise *amount counts in that unit.
int TIME_offset_from_env(long offsets[7], int* unit, long* amount) {
  const KeptOffset& kept = kept_offset();
  if (offsets != nullptr) {
    for (int i = 0; i < 7; ++i) offsets[i] = kept.fields[static_cast<std::size_t>(i)];
  }
  if (unit != nullptr) *unit = kept.unit;
  if (amount != nullptr) *amount = kept.amount;
  return 1;
}

int TIME_add_curr_diffs(char* text) {
  if (text == nullptr) return 1;
  long offsets[7];
  int unit = -1;
  long amount = 0;
  TIME_offset_from_env(offsets, &unit, &amount);
  // Only one of the two forms is applied: the fields here, or the single amount below.
  if (unit < 0) return TIME_offset_add(text, offsets);
  char shifted[TIME_TEXT_BUFFER_SIZE] = "";
  TIME_timeadd(text, shifted, unit, amount);
  copy_time_text(text, shifted);
  return 1;
}

void TIME_today(char* output, int kind) {
  std::tm now{};
  // A kind outside 1 to 3, or a failed clock read, leaves the output as it was.
  if (output == nullptr || kind < 1 || kind > 3 || !local_now(now)) return;
  switch (kind) {
    case 1:
      // The date is moved in place by TIME_add_curr_diffs, which may write back a longer text, so
      // the buffer must have TIME_TEXT_BUFFER_SIZE bytes even for this short form.
      if (std::snprintf(output, TIME_TEXT_BUFFER_SIZE, "%4d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                        now.tm_mday) >= 0) {
        TIME_add_curr_diffs(output);
      }
      break;
    case 2:
      // Six digits and the zero byte. The clock time alone is not moved by the kept offset.
      if (std::snprintf(output, 7, "%02d%02d%02d", now.tm_hour, now.tm_min, now.tm_sec) < 0) output[0] = '\0';
      break;
    case 3:
      TIME_find_curr_date(output);
      TIME_add_curr_diffs(output);
      break;
  }
}

}  // extern "C"
