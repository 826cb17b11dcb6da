// Time-stamp formats: conversion between points in time and the three texts
// the system writes them in, all read and written as UTC without any zone
// rule:
//   JSON  "2024-03-05T14:30:00Z", "2024-03-05T14:30:00.250Z"
//   YAML  "2024-03-05 14:30:00",  "2024-03-05 14:30:00.250"
//   TARQ  "20240305143000250" (17 digits, the milliseconds always written)
// Parsing fails with ParseTimeException; the _opt forms give an empty
// optional instead.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
