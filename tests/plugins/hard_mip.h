// A market-split program: equality knapsacks over binaries that branch and
// bound needs long to settle, for tests of limits and interruption.
#pragma once

#include <cmath>
#include <random>

#include "tests/plugins/small_lp.h"

namespace tarq_test {

// rows equality rows over cols binaries, with a slack pair per row so that
// the program stays feasible (slack cost 1); the optimum is hard to prove.
inline SmallLp market_split(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coefficient(0, 99);
  SmallLp p;
  const int total = cols + 2 * rows;
  p.obj.assign(static_cast<size_t>(total), 0.0);
  p.lb.assign(static_cast<size_t>(total), 0.0);
  p.ub.assign(static_cast<size_t>(total), CPX_INFBOUND);
  p.ctype.assign(static_cast<size_t>(total), 'C');
  for (int j = 0; j < cols; ++j) {
    p.ub[static_cast<size_t>(j)] = 1;
    p.ctype[static_cast<size_t>(j)] = 'B';
  }
  for (int i = 0; i < rows; ++i) {
    std::vector<double> row(static_cast<size_t>(total), 0.0);
    double sum = 0;
    for (int j = 0; j < cols; ++j) {
      row[static_cast<size_t>(j)] = coefficient(random);
      sum += row[static_cast<size_t>(j)];
    }
    row[static_cast<size_t>(cols + 2 * i)] = 1;
    row[static_cast<size_t>(cols + 2 * i + 1)] = -1;
    p.obj[static_cast<size_t>(cols + 2 * i)] = 1;
    p.obj[static_cast<size_t>(cols + 2 * i + 1)] = 1;
    p.rows.push_back(row);
    p.sense += 'E';
    p.rhs.push_back(std::floor(sum / 2));
  }
  return p;
}

}  // namespace tarq_test
