// The window lengths a pair of ramping curves asks for, and the period grid
// an offset gives.
#include "objects/ramping/window_ramping.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/values/xy.h"

namespace {

using WindowRampingPoints = std::vector<std::pair<double, double>>;

std::optional<XY> window_ramping_curve(const std::optional<WindowRampingPoints>& points) {
  if (!points) return std::nullopt;
  return XY(*points, 3, 102);
}

// Points with the limit 1e40 ask for no window; lengths are truncated to
// whole minutes and given once, ascending, whichever curve holds them.
TEST(WindowRamping, LengthsOfTheGivenPointsOfBothCurves) {
  struct Case {
    const char* name;
    std::optional<WindowRampingPoints> up;
    std::optional<WindowRampingPoints> down;
    std::vector<int> lengths;
  };
  const Case cases[] = {
      {"up only, one point not given", WindowRampingPoints{{60, 0.5}, {120, 1e40}, {180, 0.8}}, std::nullopt, {60, 180}},
      {"shared lengths once", WindowRampingPoints{{180, 0.5}, {60, 0.2}}, WindowRampingPoints{{60, 0.3}, {90.9, 0.1}},
       {60, 90, 180}},
      {"down only", std::nullopt, WindowRampingPoints{{30, 0.3}}, {30}},
      {"no curves", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const std::optional<XY> up = window_ramping_curve(c.up);
    const std::optional<XY> down = window_ramping_curve(c.down);
    EXPECT_EQ(TARQ_ramping_window_lengths(up ? &*up : nullptr, down ? &*down : nullptr), c.lengths) << c.name;
  }
}

// An offset more than one period after the start lies on the grid of its
// remainder; one within the first period, at its end or before the start
// stays.
TEST(WindowRamping, OffsetsBeyondOnePeriodFoldOntoTheSameGrid) {
  struct Case {
    int offset;
    int length;
    int grid;
  };
  const Case cases[] = {{90, 120, 90}, {210, 120, 90}, {330, 120, 90}, {120, 120, 120},
                        {240, 120, 0}, {0, 120, 0},    {-30, 120, -30}};
  for (const Case& c : cases) {
    EXPECT_EQ(window_ramping_grid_offset(c.offset, c.length), c.grid) << c.offset << " of " << c.length;
  }
}

}  // namespace
