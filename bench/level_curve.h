// The level-volume curve of the reservoir benchmarks: 50 points from 0 to
// 98 Mm3, rising with the square root of the volume from 100 m.
#pragma once

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/values/xy.h"

namespace tarq_bench {

inline std::unique_ptr<XY> level_curve() {
  constexpr int kCurvePoints = 50;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < kCurvePoints; ++i) points.emplace_back(2.0 * i, 100.0 + 10.0 * std::sqrt(i));
  return std::make_unique<XY>(points, 101, 102);
}

}  // namespace tarq_bench
