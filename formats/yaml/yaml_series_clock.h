// The YAML time texts of the points of a series: the model start plus each
// point's time. A series of a long horizon has thousands of points a day
// apart at most, so the date ("2024-01-01 ") is worked out once a day and
// only the time of day per point.
#pragma once

#include <cstdint>
#include <string>

#include "core/time/time_detail.h"

namespace TarqYaml {

// The times of the points of a series: offsets counted in `increment`
// seconds, except the first `history` points, history times counted in
// `history_increment` seconds.
struct PointTimes {
  const int* offsets;
  std::int64_t increment;
  int history = 0;
  std::int64_t history_increment = 0;

  std::int64_t seconds_after_start(int i) const {
    return static_cast<std::int64_t>(offsets[i]) * (i < history ? history_increment : increment);
  }
};

class SeriesClock {
 public:
  SeriesClock(TarqTimeDetail::TimePoint start, const PointTimes& times);

  // Appends the time text of point i, the text TarqTimeDetail::to_yaml_timeformat
  // gives for its time.
  void AppendKey(int i, std::string& out);
  std::string Key(int i);

 private:
  TarqTimeDetail::TimePoint start_;
  PointTimes times_;
  // The date text of the day last written, with its separator.
  std::int64_t day_ = 0;
  std::string date_;
};

}  // namespace TarqYaml
