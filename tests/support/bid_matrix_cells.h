// Comparing vector-form bid matrices cell by cell, for the tests of the bid
// matrices and their column reductions.
#pragma once

#include <cmath>
#include <cstddef>

#include "bidding/bid_matrix/full_bid_matrix.h"

namespace tarq_test {

// Price, volume, slope and flag of every cell bit for bit (two NaNs alike),
// and the removal costs too with `costs`.
inline bool same_bid_cells(const BidMatrix& a, const BidMatrix& b, bool costs = true) {
  if (a.cells.size() != b.cells.size()) return false;
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  for (std::size_t r = 0; r < a.cells.size(); ++r) {
    if (a.cells[r].size() != b.cells[r].size()) return false;
    for (std::size_t k = 0; k < a.cells[r].size(); ++k) {
      const BidPoint& p = a.cells[r][k];
      const BidPoint& q = b.cells[r][k];
      if (!same(p.price, q.price) || !same(p.volume, q.volume) || !same(p.slope, q.slope) || p.active != q.active ||
          (costs && !same(p.removal_cost, q.removal_cost))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace tarq_test
