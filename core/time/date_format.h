// Date formatting with month and weekday names, tests on texts that may name
// a date, and the current local time, optionally moved by TIME_OFFSET.
// Exported with plain C names; time texts are those of core/time/time_routines.h.
//
// Pattern language of TIME_formdate:
//   %<fmt><letter>  a number: D day, M month, Y year (two digits when the
//                    character before Y is '2'), h hour, H hour plus one,
//                    m minute, s second, W ISO week, w weekday (1 Monday),
//                    y ISO week-based year (two digits when after a '2')
//   #<fmt>M, $<fmt>M  the month name; #<fmt>w, $<fmt>w the weekday name
// <fmt> may hold only printf flags ("-", "+", " ", "0"), a width and a
// precision (digits and '.'), each at most 87; a directive with anything
// else is copied literally up to that character, which is then read as
// pattern text again. A pattern that ends inside a directive ends the
// output with the collected text, beginning with '%'. The millisecond is
// never shown.
//
// Names are English, or Norwegian (ISO-8859-1 bytes, like all text inside
// the system) when TIME_language, or HKW_LANGUAGE when that is not set, is
// "NORSK" or "NORWEGIAN" in any case at the first TIME_formdate call of the
// process. TIME_OFFSET is read once, at the first TIME_offset_from_env call.
#pragma once

#ifdef __cplusplus
#include <string>

extern "C" {
#endif

// Writes the formatted text into output, which must hold the whole result
// and its terminator (the safe form for library code is format_date below).
void TIME_formdate(const char* text, const char* pattern, char* output);

// Month 1-12 named by the first letters of an English or Norwegian month
// name or abbreviation, 0 when not recognised; lower-cases name in place.
int TIME_monthname_to_num(char* name);

// Lower-cases text in place, the ISO-8859-1 letters Æ, Ø and Å included.
void TIME_string_to_lower(char* text);

// The length of text when every character is a decimal digit, else 0.
int TIME_string_digit(const char* text);

// 1 when text is "idag", "today" or "now" (exactly), all digits, or a month
// name that TIME_monthname_to_num recognises (which lower-cases it); else 0.
int TIME_string_legal(char* text);

// Shifts text in place by the field offsets (years, months, days, hours,
// minutes, seconds, milliseconds; each that is not 0, in that order). text
// must hold 18 bytes. Returns 1.
int TIME_offset_add(char* text, long offsets[7]);

// offsets[i] = field i of text2 minus field i of text1, after cutting the
// longer text in place to the length of the shorter. Returns 1.
int TIME_find_offset(char* text1, char* text2, long offsets[7]);

// The current local time as a 17-digit text with millisecond 000 (18 bytes).
// Returns 1.
int TIME_find_curr_date(char* output);

// Copies the offset kept from TIME_OFFSET: seven field offsets, and a unit
// code with an amount (unit -1 when the field offsets apply). Returns 1.
int TIME_offset_from_env(long offsets[7], int* unit, long* amount);

// Applies the kept offset to text in place (18 bytes). Returns 1.
int TIME_add_curr_diffs(char* text);

// The local time now: kind 1 the date "yyyymmdd", kind 2 the clock time
// "hhmmss" (never offset), kind 3 the 17-digit text with millisecond 000.
// Kinds 1 and 3 are moved by the kept offset, after which kind 1 may be a
// 17-digit text too: output needs 18 bytes. Other kinds write nothing.
void TIME_today(char* output, int kind);

#ifdef __cplusplus
}

// TIME_formdate's result as a string, without any limit on its length.
std::string format_date(const char* text, const char* pattern);
#endif
