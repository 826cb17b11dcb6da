// One value per (time step, scenario) that a unit builder works out at a step
// and later rows of the same build read: a grid that grows on write.
#pragma once

#include <cstddef>
#include <vector>

class UnitStepValues {
 public:
  // 0 where nothing was written.
  double get(int t, int s) const {
    if (t < 0 || s < 0 || static_cast<std::size_t>(s) >= rows_.size()) return 0.0;
    const std::vector<double>& row = rows_[static_cast<std::size_t>(s)];
    return static_cast<std::size_t>(t) < row.size() ? row[static_cast<std::size_t>(t)] : 0.0;
  }
  // Negative positions are ignored.
  void set(int t, int s, double value) {
    if (t < 0 || s < 0) return;
    if (static_cast<std::size_t>(s) >= rows_.size()) rows_.resize(static_cast<std::size_t>(s) + 1);
    std::vector<double>& row = rows_[static_cast<std::size_t>(s)];
    if (static_cast<std::size_t>(t) >= row.size()) row.resize(static_cast<std::size_t>(t) + 1, 0.0);
    row[static_cast<std::size_t>(t)] = value;
  }

 private:
  std::vector<std::vector<double>> rows_;  // per scenario, per step
};
