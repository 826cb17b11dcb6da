// Where the points of a document's series and time-resolution changes go on
// the model's steps. A series is fitted onto the steps as every series is:
// each step takes the value of the last point at or before its start, and a
// point's time counts in whole model time units from the series' first
// time. A point between two step starts, or one that is not a whole number
// of units from the first, is read, but not where it was written: a
// numbered warning says where its value went.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/time_detail.h"

class tarq_lib_system;

namespace TarqYaml {

// The points of one series checked against the model's steps as they are
// read, in order; only the points off the grid are kept, for the warnings.
class StepGridCheck {
 public:
  // `first` is the series' first time. Without a time axis nothing is
  // checked.
  StepGridCheck(tarq_lib_system* handle, TarqTimeDetail::TimePoint first);

  // Point `index` of the series: whole model units from the first time
  // (`offset`), its time in seconds from the first, its text and place.
  void Note(std::size_t index, int offset, std::int64_t seconds, std::string_view text, const YAML::Mark& mark);

  // After the series is set: warns (message 3338) of every point noted off
  // the grid, naming it, `named` (such as "\"inflow\" of reservoir
  // \"Lake\"") and its place, and saying where its value went: read at the
  // whole unit before it, counting from the next step start, replaced by
  // the next point before a step starts, or after the last step start.
  // `offsets` are the offsets of every point of the series.
  void Warn(const std::string& named, const std::vector<int>& offsets) const;

 private:
  struct OffGrid {
    std::size_t index;
    std::string text;
    YAML::Mark mark;
    bool moved;  // not a whole number of units from the first time
  };

  tarq_lib_system* handle_;
  TarqTimeDetail::TimePoint model_start_{};
  std::int64_t unit_seconds_ = 1;
  std::int64_t shift_ = 0;                 // model units from the first time to the model's start
  std::vector<std::int64_t> starts_;       // the step starts and the end, in model units
  std::vector<OffGrid> off_grid_;
  std::string first_text_;
};

// Warns (message 3338) of a change point of the time section's
// "timeresolution" whose time is not a whole number of units after the
// start: it is read as the whole unit before it. The unit is the section's
// own, which the model's axis takes only once the whole section is read.
void WarnChangePointMoved(tarq_lib_system* handle, const std::string& text, const YAML::Mark& mark,
                          TarqTimeDetail::TimePoint start, std::string_view unit, std::int64_t seconds, int offset);

}  // namespace TarqYaml
