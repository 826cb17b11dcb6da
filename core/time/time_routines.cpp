// Calendar arithmetic on time texts through Julian Day Numbers.
#include "core/time/time_routines.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/time/time_text_fields.h"
#include "core/values/unit_codes.h"

using tarq_time::read_time_text;
using tarq_time::TimeFields;
using tarq_time::write_time_text;

namespace {

template <typename T>
void put(T* out, T value) {
  if (out != nullptr) *out = value;
}

// The Julian Day Number of a date (the Fliegel-Van Flandern formula).
constexpr long jdn_of(long y, long m, long d) {
  const long a = (m - 14) / 12;
  return 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 - 3 * ((y + 4900 + a) / 100) / 4 + d - 32075;
}

// The years a time text holds ("%04d"): a time moved beyond them stops at
// the first hour of year 0 or the last hour of year 9999.
constexpr int kFirstTextYear = 0;
constexpr int kLastTextYear = 9999;
constexpr long kFirstTextHour = jdn_of(kFirstTextYear, 1, 1) * 24;
constexpr long kLastTextHour = jdn_of(kLastTextYear, 12, 31) * 24 + 23;
// Day numbers far enough from 0 that the conversion back to a date keeps
// within a long (and its year within 32 bits); further ones are taken there.
constexpr long kDayNumberBound = 1L << 38;

// Sums and products that stop at the ends of a long instead of overflowing.
long saturating_add(long a, long b) {
  long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? LONG_MAX : LONG_MIN;
}

long saturating_multiply(long a, long b) {
  long product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a > 0) == (b > 0) ? LONG_MAX : LONG_MIN;
}

int text_year(long year) { return static_cast<int>(std::clamp<long>(year, kFirstTextYear, kLastTextYear)); }

constexpr long kMillisecondsPerHour = 3600000;
constexpr long kSecondsPerHour = 3600;
constexpr long kMinutesPerHour = 60;

// Carries seconds above 59 into minutes and minutes above 59 into hours.
void carry_seconds_and_minutes(TimeFields& f, long& hours) {
  if (f.second > 59) {
    f.minute += f.second / 60;
    f.second %= 60;
  }
  if (f.minute > 59) {
    hours += f.minute / 60;
    f.minute %= 60;
  }
}

// Borrows from the minutes while the seconds are negative, then from the
// hours while the minutes are negative (the arithmetic form of borrowing one
// unit at a time).
void borrow_seconds_and_minutes(TimeFields& f, long& hours) {
  if (f.second < 0) {
    const int borrowed = (-f.second + 59) / 60;
    f.second += 60 * borrowed;
    f.minute -= borrowed;
  }
  if (f.minute < 0) {
    const int borrowed = (-f.minute + 59) / 60;
    f.minute += 60 * borrowed;
    hours -= borrowed;
  }
}

// Adds the sub-hour part of a millisecond amount; returns the whole hours
// left to move the date by.
long add_milliseconds(TimeFields& f, long amount) {
  long hours = amount / kMillisecondsPerHour;
  f.millisecond += static_cast<int>(amount % kMillisecondsPerHour);
  if (f.millisecond >= 0) {
    if (f.millisecond > 999) {
      f.second += f.millisecond / 1000;
      f.millisecond %= 1000;
    }
    carry_seconds_and_minutes(f, hours);
  } else {
    const int borrowed = (-f.millisecond + 999) / 1000;
    f.millisecond += 1000 * borrowed;
    f.second -= borrowed;
    borrow_seconds_and_minutes(f, hours);
  }
  return hours;
}

long add_seconds(TimeFields& f, long amount) {
  long hours = amount / kSecondsPerHour;
  f.second += static_cast<int>(amount % kSecondsPerHour);
  if (f.second >= 0) {
    carry_seconds_and_minutes(f, hours);
  } else {
    borrow_seconds_and_minutes(f, hours);
  }
  return hours;
}

long add_minutes(TimeFields& f, long amount) {
  long hours = amount / kMinutesPerHour;
  f.minute += static_cast<int>(amount % kMinutesPerHour);
  if (f.minute > 59) {
    hours += f.minute / 60;
    f.minute %= 60;
  } else if (f.minute < 0) {
    const int borrowed = (-f.minute + 59) / 60;
    f.minute += 60 * borrowed;
    hours -= borrowed;
  }
  return hours;
}

void cut_day_to_month(TimeFields& f) {
  const int length = TIME_num_day_month(f.year, f.month);
  if (length > 0 && f.day > length) f.day = length;
}

// Steps the month one at a time (after 12 comes 1 of the next year, before
// 1 comes 12 of the year before). A month outside 1-12 read from a text is
// stepped singly until it is a real one; the remaining steps are then taken
// in one go, which gives the same date as stepping singly.
void add_months(TimeFields& f, long amount) {
  const int step = amount > 0 ? 1 : -1;
  while (amount != 0 && (f.month < 1 || f.month > 12)) {
    f.month += step;
    if (f.month > 12) {
      f.month = 1;
      ++f.year;
    } else if (f.month < 1) {
      f.month = 12;
      --f.year;
    }
    amount -= step;
  }
  if (amount != 0) {
    // Beyond the years of a text the date stops at its first or last month.
    const long first = static_cast<long>(kFirstTextYear) * 12;
    const long last = static_cast<long>(kLastTextYear) * 12 + 11;
    const long index = std::clamp(saturating_add(static_cast<long>(f.year) * 12 + (f.month - 1), amount), first, last);
    f.year = static_cast<int>(index / 12);
    f.month = static_cast<int>(index % 12) + 1;
  }
  cut_day_to_month(f);
}

void add_years(TimeFields& f, long amount) {
  f.year = text_year(saturating_add(f.year, amount));
  cut_day_to_month(f);
}

bool hour_in_range(int hour) { return hour >= 0 && hour <= 24; }

}  // namespace

extern "C" {

long TIME_JUL_tojul(int year, int month, int day) { return jdn_of(year, month, day); }

void TIME_JUL_fromjul(long jdn, int* year, int* month, int* day) {
  long l = std::clamp(jdn, -kDayNumberBound, kDayNumberBound) + 68569;
  const long n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const long j = 80 * l / 2447;
  put(day, static_cast<int>(l - 2447 * j / 80));
  l = j / 11;
  put(month, static_cast<int>(j + 2 - 12 * l));
  put(year, static_cast<int>(100 * (n - 49) + i + l));
}

int TIME_JUL_dayofweek(long jdn) { return static_cast<int>(jdn % 7); }

int TIME_leap(int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0; }

int TIME_num_day_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return -1;
  if (month == 2) return 28 + TIME_leap(year);
  return kDays[month - 1];
}

void TIME_daydiff(int year1, int month1, int day1, int year2, int month2, int day2, long* days) {
  put(days, TIME_JUL_tojul(year1, month1, day1) - TIME_JUL_tojul(year2, month2, day2));
}

int TIME_hourdiff(int year1, int month1, int day1, int hour1, int year2, int month2, int day2, int hour2,
                  long* hours) {
  if (!hour_in_range(hour1) || !hour_in_range(hour2)) {
    put(hours, 0L);
    return 0;
  }
  const long days = TIME_JUL_tojul(year2, month2, day2) - TIME_JUL_tojul(year1, month1, day1);
  put(hours, days * 24 + hour2 - hour1);
  return 1;
}

double TIME_timediff(const char* text1, const char* text2, int unit) {
  const TimeFields a = read_time_text(text1);
  const TimeFields b = read_time_text(text2);
  long whole_hours = 0;
  TIME_hourdiff(a.year, a.month, a.day, a.hour, b.year, b.month, b.day, b.hour, &whole_hours);
  const double hours = static_cast<double>(whole_hours) + (b.minute - a.minute) / 60.0 +
                       (b.second - a.second) / 3600.0 + (b.millisecond - a.millisecond) / 3600000.0;
  switch (unit) {
    case 1: return hours * 3600000.0;
    case unit::SECOND: return hours * 3600.0;
    case unit::MINUTE: return hours * 60.0;
    case unit::HOUR: return hours;
    case unit::DAY: return hours / 24.0;
    case unit::WEEK: return hours / 168.0;
    default: return 0.0;
  }
}

int TIME_dayno(int year, int month, int day, int* weekday, int* day_of_year, long* day_since_1900) {
  static const long kBase1900 = TIME_JUL_tojul(1900, 1, 1) - 1;
  const long jdn = TIME_JUL_tojul(year, month, day);
  const int wday = static_cast<int>(jdn % 7) + 1;
  put(weekday, wday);
  put(day_of_year, static_cast<int>(jdn - TIME_JUL_tojul(year, 1, 1) + 1));
  put(day_since_1900, jdn - kBase1900);
  return wday;
}

void TIME_houradd(int year, int month, int day, int hour, int* new_year, int* new_month, int* new_day,
                  int* new_hour, long hours) {
  const long start = saturating_add(saturating_multiply(TIME_JUL_tojul(year, month, day), 24), hour);
  const long total = std::clamp(saturating_add(start, hours), kFirstTextHour, kLastTextHour);
  put(new_hour, static_cast<int>(total % 24));
  TIME_JUL_fromjul(total / 24, new_year, new_month, new_day);
}

void TIME_weekno(int year, int month, int day, int* weekday, int* week, int* year_shift) {
  int first_weekday = 0;
  TIME_dayno(year, 1, 1, &first_weekday, nullptr, nullptr);
  int day_of_year = 0;
  const int own_weekday = TIME_dayno(year, month, day, nullptr, &day_of_year, nullptr);
  const int e = day_of_year + (first_weekday >= 5 ? first_weekday - 2 : first_weekday + 5);
  int w = e / 7;
  int shift = 0;
  if (e > 370) {
    const int last_weekday = TIME_dayno(year, 12, 31, nullptr, nullptr, nullptr);
    if (last_weekday <= 3) {
      w = 1;
      shift = 1;
    }
  }
  if (w == 0) {
    shift = -1;
    const int previous_last = TIME_dayno(year - 1, 12, 31, nullptr, nullptr, nullptr);
    const bool long_year = previous_last == 4 || (previous_last == 5 && TIME_leap(year - 1) == 1);
    w = long_year ? 53 : 52;
  }
  put(weekday, own_weekday);
  put(week, w);
  put(year_shift, shift);
}

void TIME_timeadd(const char* text, char* output, int unit, long amount) {
  if (output == nullptr || unit < 1 || unit > unit::YEAR) return;
  TimeFields f = read_time_text(text);
  long hours = 0;
  switch (unit) {
    case 1: hours = add_milliseconds(f, amount); break;
    case unit::SECOND: hours = add_seconds(f, amount); break;
    case unit::MINUTE: hours = add_minutes(f, amount); break;
    case unit::HOUR: hours = amount; break;
    case unit::DAY: hours = saturating_multiply(amount, 24); break;
    case unit::WEEK: hours = saturating_multiply(amount, 168); break;
    case unit::MONTH: add_months(f, amount); break;
    case unit::YEAR: add_years(f, amount); break;
  }
  if (hours != 0) {
    TIME_houradd(f.year, f.month, f.day, f.hour, &f.year, &f.month, &f.day, &f.hour, hours);
  }
  write_time_text(f, output);
}

int TIME_check_date(const char* text) {
  const TimeFields f = read_time_text(text);
  if (f.year < 1000) return -1;
  if (f.month < 1 || f.month > 12) return -2;
  if (f.day < 1 || f.day > TIME_num_day_month(f.year, f.month)) return -3;
  if (f.hour < 0 || f.hour > 23) return -4;
  if (f.minute < 0 || f.minute > 59) return -5;
  if (f.second < 0 || f.second > 59) return -6;
  if (f.millisecond < 0 || f.millisecond > 99) return -7;
  const std::size_t length = std::strlen(text);
  if (length <= 8) return 1;
  switch (length) {
    case 10: return 2;
    case 12: return 3;
    case 14: return 4;
    case 9:
    case 11:
    case 13: return 0;
    default: return 5;
  }
}

}  // extern "C"
