// Time texts and time stamps for host programs: the calendar routines on
// the system's 17-digit time texts (TIME_*, plain C names) and the
// conversions between points in time and the JSON, YAML and 17-digit
// time-stamp texts (namespace TarqTimeDetail).
//
// A time text holds up to 17 decimal digits: four of year, then two each of
// month, day, hour, minute and second, then three of millisecond
// ("20210101063000000"). A shorter text counts its missing trailing fields
// as 0, so "20210101" is that date at 00:00:00.000. There is no time zone:
// texts are calendar fields as written. Dates use the proleptic Gregorian
// calendar through Julian Day Numbers (JDN).
//
// Time-unit codes: 1 millisecond, 2 second, 3 minute, 4 hour, 5 day, 6 week,
// 7 month, 8 year. Months and years only shift a text; durations use 1-6.
//
// Weekday numbers are 1 Monday to 7 Sunday. Day numbers since 1900 count
// 1 January 1900 as day 1.
//
// The functions report through their results and never throw or print.
// A null text reads as an empty text; a null output pointer is skipped.
//
// The date formatting with month and weekday names, the text tests and
// the current time:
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
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" {
#endif

// Size of the buffer a time text is written into: 17 digits and the NUL.
// Every writer writes at most this many bytes, so a field that does not fit
// (a year beyond 9999) is cut rather than written past the buffer.
#define TIME_TEXT_BUFFER_SIZE 18

// days receives JDN(date 1) - JDN(date 2).
void TIME_daydiff(int year1, int month1, int day1, int year2, int month2, int day2, long* days);

// hours receives (JDN(date 2) - JDN(date 1)) * 24 + hour2 - hour1; returns 1.
// When hour1 or hour2 lies outside 0 to 24 the hours are 0 and the result 0.
int TIME_hourdiff(int year1, int month1, int day1, int hour1, int year2, int month2, int day2, int hour2,
                  long* hours);

// text2 minus text1 in the unit (codes 1 to 6); 0.0 for any other code.
double TIME_timediff(const char* text1, const char* text2, int unit);

// Weekday (1-7), day of the year (1 January is 1) and day since 1900 of a
// date; returns the weekday.
int TIME_dayno(int year, int month, int day, int* weekday, int* day_of_year, long* day_since_1900);

// Moves a date and hour by a number of hours. The result keeps to the years
// a time text holds: a move beyond them (any amount, up to the ends of a
// long) stops at 0000-01-01 hour 0 or 9999-12-31 hour 23.
void TIME_houradd(int year, int month, int day, int hour, int* new_year, int* new_month, int* new_day,
                  int* new_hour, long hours);

// 1 for a Gregorian leap year, else 0.
int TIME_leap(int year);

// ISO 8601 weekday and week number of a date, and -1, 0 or +1 to add to the
// year to get the ISO week-based year.
void TIME_weekno(int year, int month, int day, int* weekday, int* week, int* year_shift);

// Days in the month (28-31); -1 for a month outside 1 to 12.
int TIME_num_day_month(int year, int month);

// Writes text shifted by amount of the unit (codes 1 to 8) into output, which
// must hold TIME_TEXT_BUFFER_SIZE bytes. Months and years keep the time of
// day and cut the day to the length of the new month. A time moved beyond
// the years 0 to 9999 stops at the first or last hour (month, year) of that
// range, whatever the amount. For any other unit code the output is left
// untouched.
void TIME_timeadd(const char* text, char* output, int unit, long amount);

// Check code of a time text: -1 year below 1000, -2 month, -3 day, -4 hour,
// -5 minute, -6 second, -7 millisecond field outside 0-99; when valid,
// 1 for at most 8 characters, 2 for 10, 3 for 12, 4 for 14, 5 for 15 or
// more, and 0 for 9, 11 or 13.
int TIME_check_date(const char* text);

// Julian Day Number of a Gregorian date.
long TIME_JUL_tojul(int year, int month, int day);

// Gregorian date of a Julian Day Number; numbers beyond +-2^38 are taken
// as +-2^38.
void TIME_JUL_fromjul(long jdn, int* year, int* month, int* day);

// JDN mod 7, 0 being Monday.
int TIME_JUL_dayofweek(long jdn);

// ---- Date formatting, text tests and the current time ----

// Writes the formatted text into output, which must hold the whole result
// and its terminator.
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

// Time-stamp formats: conversion between points in time and the three texts
// the system writes them in, all read and written as UTC without any zone
// rule:
//   JSON  "2024-03-05T14:30:00Z", "2024-03-05T14:30:00.250Z"
//   YAML  "2024-03-05 14:30:00",  "2024-03-05 14:30:00.250"
//   TARQ  "20240305143000250" (17 digits, the milliseconds always written)
// Parsing fails with ParseTimeException; the _opt forms give an empty
// optional instead.
namespace TarqTimeDetail {

// Milliseconds since 1970-01-01 00:00:00 UTC.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

class ParseTimeException : public std::invalid_argument {
 public:
  explicit ParseTimeException(const std::string& message);
};

std::string to_json_timeformat(TimePoint t);
std::string to_tarq_timeformat(TimePoint t);
std::string to_yaml_timeformat(TimePoint t);

// The time point of the given calendar fields (proleptic Gregorian, UTC);
// fields beyond their range carry over as in ordinary date arithmetic.
TimePoint make_tarq_time(short year, short month, short day, int hour, short minute, short second,
                         short millisecond);

// A TARQ time stamp of 8 to 16 characters padded on the right with '0' to 17,
// or a longer one cut to 17; fewer than 8 characters throw. The characters
// are not tested to be digits.
std::string normalize_tarq_time_string(std::string_view text);

// The seconds field holds at most two digits and three decimals; characters
// after the matched part are ignored.
TimePoint parse_json_timeformat(std::string_view text);
std::optional<TimePoint> parse_json_timeformat_opt(std::string_view text);
TimePoint parse_yaml_timeformat(std::string_view text);
// Reads 14 digits to the second; characters 15-17, when present, add the
// milliseconds.
TimePoint parse_tarq_timeformat(std::string_view text);
std::optional<TimePoint> parse_tarq_timeformat_opt(std::string_view text);

// Second minus first, in whole seconds truncated towards zero.
std::chrono::seconds diff_tarq_timeformats(std::string_view first, std::string_view second);

}  // namespace TarqTimeDetail

#endif
