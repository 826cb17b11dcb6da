// The seven calendar fields of a 17-digit time text, read and written the
// same way by every date routine.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/time/time_routines.h"

namespace tarq_time {

struct TimeFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Reads up to 17 digits; fields the text does not reach stay 0, and a null
// text reads as an empty one.
inline TimeFields read_time_text(const char* text) {
  TimeFields f;
  if (text != nullptr) {
    std::sscanf(text, "%4d%2d%2d%2d%2d%2d%3d", &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second,
                &f.millisecond);
  }
  return f;
}

// Writes the 17-digit text into a buffer of 18 bytes; a field too wide for
// its place (a year beyond 9999) is cut at the buffer's end.
inline void write_time_text(const TimeFields& f, char* output) {
  const int written = std::snprintf(output, 18, "%4d%02d%02d%02d%02d%02d%03d", f.year, f.month, f.day, f.hour,
                                    f.minute, f.second, f.millisecond);
  if (written < 0) output[0] = '\0';
}

// Milliseconds from the time of text `from` to the time of text `to`, exact:
// whole units follow from it without the rounding of a fractional hour.
inline int64_t milliseconds_between(const char* from, const char* to) {
  const TimeFields a = read_time_text(from);
  const TimeFields b = read_time_text(to);
  const int64_t days = TIME_JUL_tojul(b.year, b.month, b.day) - TIME_JUL_tojul(a.year, a.month, a.day);
  const int64_t hours = days * 24 + (b.hour - a.hour);
  const int64_t minutes = hours * 60 + (b.minute - a.minute);
  const int64_t seconds = minutes * 60 + (b.second - a.second);
  return seconds * 1000 + (b.millisecond - a.millisecond);
}

// A time text that names a moment: 8 to 17 digits (a date at least) whose
// fields lie in their calendar ranges.
inline bool is_readable_time_text(const char* text) {
  if (text == nullptr) return false;
  const size_t length = std::strlen(text);
  if (length < 8 || length > 17) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  const TimeFields f = read_time_text(text);
  return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= TIME_num_day_month(f.year, f.month) &&
         f.hour <= 23 && f.minute <= 59 && f.second <= 59 && f.millisecond <= 999;
}

}  // namespace tarq_time
