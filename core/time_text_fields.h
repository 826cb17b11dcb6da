// The seven calendar fields of a 17-digit time text, read and written the
// same way by every date routine.
#pragma once

#include <cstdio>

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

}  // namespace tarq_time
