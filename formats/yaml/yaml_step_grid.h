// Where the points of a document's series and time-resolution changes go on
// the model's steps. A series is fitted onto the steps as every series is:
// each step takes the value of the last point at or before its start, and a
// point's time counts in whole model time units from the series' first
// time. A point between two step starts, or one that is not a whole number
// of units from the first, is read, but not where it was written: a
// numbered warning says where its value went.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/time/time_detail.h"

class tarq_lib_system;

namespace TarqYaml {

// One point of a series as the document gives it.
struct DocumentPoint {
  std::string text;         // its time as written
  YAML::Mark mark;          // where it stands
  std::int64_t seconds;     // its time, in seconds from the series' first time
  int offset;               // whole model time units from the series' first time
};

// Warns (message 3338) of every point of the series of `named` (such as
// "\"inflow\" of reservoir \"Lake\"") that is not at the start of a time
// step of the model, or whose time is not a whole number of units from the
// series' first time `first`: where its value goes, or that another point
// replaces it or no step starts after it. Points before the horizon (the
// series' history) and at or after its end are not steps' values and are
// passed over. Nothing without a time axis.
void WarnOffTheStepGrid(tarq_lib_system* handle, const std::string& named, TarqTimeDetail::TimePoint first,
                        const std::vector<DocumentPoint>& points);

// Warns (message 3338) of a change point of the time section's
// "timeresolution" whose time is not a whole number of units after the
// start: it is read as the whole unit before it.
void WarnChangePointMoved(tarq_lib_system* handle, const std::string& text, const YAML::Mark& mark,
                          TarqTimeDetail::TimePoint start, std::int64_t seconds, int offset);

}  // namespace TarqYaml
