// Calendar arithmetic on 17-digit time texts and plain dates, exported with
// plain C names for host programs.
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
#pragma once

#ifdef __cplusplus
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

// Moves a date and hour by a number of hours.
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
// day and cut the day to the length of the new month. For any other unit
// code the output is left untouched.
void TIME_timeadd(const char* text, char* output, int unit, long amount);

// Check code of a time text: -1 year below 1000, -2 month, -3 day, -4 hour,
// -5 minute, -6 second, -7 millisecond field outside 0-99; when valid,
// 1 for at most 8 characters, 2 for 10, 3 for 12, 4 for 14, 5 for 15 or
// more, and 0 for 9, 11 or 13.
int TIME_check_date(const char* text);

// Julian Day Number of a Gregorian date.
long TIME_JUL_tojul(int year, int month, int day);

// Gregorian date of a Julian Day Number.
void TIME_JUL_fromjul(long jdn, int* year, int* month, int* day);

// JDN mod 7, 0 being Monday.
int TIME_JUL_dayofweek(long jdn);

#ifdef __cplusplus
}
#endif
