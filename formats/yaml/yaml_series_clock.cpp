/*
 * Writes a point's time as YAML text from integer arithmetic, calling the full time formatter just
 * for a day's date. The date text stays cached in the clock between calls, so points taken in time
 * order format it once a day, while jumping between days stays correct but costs more.
 */
#include "formats/yaml/yaml_series_clock.h"

#include <chrono>

namespace TarqYaml {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr size_t kTimeOfDayWidth = 8;  // "hh:mm:ss"

void append_two_digits(int value, std::string& out) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

SeriesClock::SeriesClock(TarqTimeDetail::TimePoint start, const PointTimes& times) : start_(start), times_(times) {}

void SeriesClock::AppendKey(int i, std::string& out) {
  const TarqTimeDetail::TimePoint time = start_ + std::chrono::milliseconds(times_.seconds_after_start(i) * 1000);
  const std::int64_t since_epoch = time.time_since_epoch().count();
  // Days are split off towards minus infinity, as the date texts split them.
  std::int64_t day = since_epoch / kMillisecondsPerDay;
  // Division truncates toward zero: 1 ms before the epoch gives day 0, remainder -1, and this
  // makes it day -1 with 86,399,999 ms, written 23:59:59.999.
  if (since_epoch % kMillisecondsPerDay < 0) --day;
  // Day 0 is a real day, so the empty text marks the unfilled cache.
  if (date_.empty() || day != day_) {
    // The text of the day's midnight without its time of day.
    const std::string midnight =
        TarqTimeDetail::to_yaml_timeformat(TarqTimeDetail::TimePoint(std::chrono::milliseconds(day * kMillisecondsPerDay)));
    date_.assign(midnight, 0, midnight.size() - kTimeOfDayWidth);
    day_ = day;
  }
  const auto of_day = static_cast<int>(since_epoch - day * kMillisecondsPerDay);
  out += date_;
  append_two_digits(of_day / 3'600'000, out);
  out += ':';
  append_two_digits(of_day / 60'000 % 60, out);
  out += ':';
  append_two_digits(of_day / 1000 % 60, out);
  const int millisecond = of_day % 1000;
  if (millisecond == 0) return;
  out += '.';
  out += static_cast<char>('0' + millisecond / 100);
  append_two_digits(millisecond % 100, out);
}

std::string SeriesClock::Key(int i) {
  std::string text;
  AppendKey(i, text);
  return text;
}

}  // namespace TarqYaml
