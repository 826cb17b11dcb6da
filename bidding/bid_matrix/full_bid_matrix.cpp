// Vector-form bid matrices; see full_bid_matrix.h.
#include "bidding/bid_matrix/full_bid_matrix.h"

#include <cstddef>

#include "core/tarq_core_exception.h"
#include "objects/market/bid_removal_costs.h"

namespace {

BidPoint& at(std::vector<BidPoint>& row, int k) { return row[static_cast<std::size_t>(k)]; }

double slope_between(const BidPoint& from, const BidPoint& to) {
  // The price step is the divisor, so neighbouring prices must differ; volumes 10 and 30 at prices
  // 20 and 25 give a slope of 4.
  return (to.volume - from.volume) / (to.price - from.price);
}

}  // namespace

int BidMatrix::price_dimension(int r) const {
  if (r < 0 || r >= rows()) {
    throw TarqCoreException(
        "Bid matrix price dimension is impossible to calculate for time step {:d} since the matrix only has {:d} rows",
        r, rows());
  }
  return static_cast<int>(cells[static_cast<std::size_t>(r)].size());
}

void BidMatrix::update_slopes() {
  for (std::vector<BidPoint>& row : cells) {
    const int n = static_cast<int>(row.size());
    for (int k = 0; k + 1 < n; ++k) at(row, k).slope = slope_between(at(row, k), at(row, k + 1));
    if (n == 1) at(row, 0).slope = 0.0;
    if (n > 1) at(row, n - 1).slope = at(row, n - 2).slope;
  }
}

void BidMatrix::update_removal_cost(int a) {
  if (cells.empty()) return;
  // The first row's length stands for all rows, so no row may be shorter.
  const int n = static_cast<int>(cells.front().size());
  if (a < 0 || a >= n) return;
  for (std::vector<BidPoint>& row : cells) {
    at(row, a).removal_cost = a == 0 || a == n - 1 ? kBidEndColumnCost : bid_triangle_cost(cells.front(), row, a);
  }
}

void BidMatrix::update_all_removal_costs() {
  if (cells.empty()) return;
  for (int a = 0; a < static_cast<int>(cells.front().size()); ++a) update_removal_cost(a);
}

void BidMatrix::remove_column(int a) {
  const int n = cells.empty() ? 0 : static_cast<int>(cells.front().size());
  // An empty matrix has n = 0, so it is refused here too, before any row has changed.
  if (a <= 0 || a >= n - 1) throw TarqCoreException("Trying to remove end column of bid matrix");
  for (std::vector<BidPoint>& row : cells) {
    row.erase(row.begin() + a);
    // After the erase the old right neighbour sits at index a: removing column 2 of 5 joins old
    // columns 1 and 3, now at 1 and 2.
    at(row, a - 1).slope = slope_between(at(row, a - 1), at(row, a));
    at(row, a - 1).active = 1;
    at(row, a).active = 1;
  }
  // Only the two neighbours' triangles had the erased point as a corner, so the other columns'
  // costs still hold.
  update_removal_cost(a - 1);
  update_removal_cost(a);
}
