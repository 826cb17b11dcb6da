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

double bid_triangle_cost(const std::vector<BidPoint>& prices_row, const std::vector<BidPoint>& row, int j) {
  const double before = at(prices_row, j - 1).price;
  const double here = at(prices_row, j).price;
  const double after = at(prices_row, j + 1).price;
  return std::fabs(0.5 * ((after - here) * at(row, j - 1).volume - (after - before) * at(row, j).volume +
                          (here - before) * at(row, j + 1).volume));
}

void bid_removal_costs_of_column(std::vector<std::vector<BidPoint>>& rows, int j) {
  if (rows.empty()) return;
  const int n = static_cast<int>(rows.front().size());
  if (j < 0 || j >= n) return;
  for (std::vector<BidPoint>& row : rows) {
    BidPoint& point = at(row, j);
    if (j == 0 || j == n - 1) {
      point.removal_cost = kBidEndColumnCost;
      continue;
    }
    const bool bends = std::fabs(point.slope - at(row, j - 1).slope) >= kBendTolerance;
    point.removal_cost = point.active != 0 && bends ? bid_triangle_cost(rows.front(), row, j) : 0.0;
  }
}
