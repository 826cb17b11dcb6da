// Removal costs of bid-matrix columns; see bid_removal_costs.h.
#include "objects/market/bid_removal_costs.h"

#include <cmath>
#include <cstddef>

#include "records/market/bid_group.h"

namespace {

// Slopes closer than this leave the curve straight at a point.
constexpr double kBendTolerance = 1e-4;

const BidPoint& at(const std::vector<BidPoint>& row, int j) { return row[static_cast<std::size_t>(j)]; }
BidPoint& at(std::vector<BidPoint>& row, int j) { return row[static_cast<std::size_t>(j)]; }

}  // namespace

double bid_triangle_area(double price_before, double price_here, double price_after, double volume_before,
                         double volume_here, double volume_after) {
  // Half the determinant of the three points; fabs drops the sign, which only tells the way the
  // curve bends. Prices 10, 20, 30 with volumes 0, 5, 20 give 0.5 * (0 - 100 + 200) = 50, while
  // volumes 0, 10, 20 lie on one line and give 0.
  return std::fabs(0.5 * ((price_after - price_here) * volume_before - (price_after - price_before) * volume_here +
                          (price_here - price_before) * volume_after));
}

double bid_triangle_cost(const std::vector<BidPoint>& prices_row, const std::vector<BidPoint>& row, int j) {
  // Neighbours are read without a bounds check, so j must be an inner column.
  return bid_triangle_area(at(prices_row, j - 1).price, at(prices_row, j).price, at(prices_row, j + 1).price,
                           at(row, j - 1).volume, at(row, j).volume, at(row, j + 1).volume);
}

void bid_removal_costs_of_column(std::vector<std::vector<BidPoint>>& rows, int j) {
  if (rows.empty()) return;
  const int n = static_cast<int>(rows.front().size());
  if (j < 0 || j >= n) return;
  for (std::vector<BidPoint>& row : rows) {
    BidPoint& point = at(row, j);
    // End columns lack a neighbour on one side, so they must leave the loop before j - 1 and j + 1
    // are read; a single column is caught here too.
    if (j == 0 || j == n - 1) {
      point.removal_cost = kBidEndColumnCost;
      continue;
    }
    const std::vector<BidPoint>& prices = rows.front();
    point.removal_cost = bid_point_removal_cost(at(prices, j - 1), at(prices, j), at(prices, j + 1), at(row, j - 1),
                                                point, at(row, j + 1));
  }
}

double bid_point_removal_cost(const BidPoint& price_before, const BidPoint& price_here, const BidPoint& price_after,
                              const BidPoint& before, const BidPoint& here, const BidPoint& after) {
  // A point's slope is that of the stretch after it, so before.slope and here.slope are the two
  // sides of `here`. Slopes must be set before costs are taken.
  const bool bends = std::fabs(here.slope - before.slope) >= kBendTolerance;
  if (here.active == 0 || !bends) return 0.0;
  return bid_triangle_area(price_before.price, price_here.price, price_after.price, before.volume, here.volume,
                           after.volume);
}
