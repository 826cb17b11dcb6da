// Filling the best-profit bid matrix; see best_profit_matrix_fill.h.
#include "bidding/bid_matrix/best_profit_matrix_fill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "bidding/bp_tolerances.h"
#include "core/tarq_core_exception.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"

namespace {

// The first column within the tolerance of the price; the axis ascends, so
// it is the first one not below price - tolerance, if that one is close.
int column_of(const std::vector<double>& prices, double price) {
  const auto first = std::lower_bound(prices.begin(), prices.end(), price - kBpPriceTolerance);
  if (first == prices.end() || !(std::fabs(*first - price) <= kBpPriceTolerance)) return -1;
  return static_cast<int>(first - prices.begin());
}

// Marks the cells the supports fill and returns their columns.
std::vector<int> place_points(const std::vector<BidSupport>& supports, std::vector<BidPoint>& row) {
  std::vector<int> filled;
  for (const BidSupport& support : supports) {
    BidPoint& cell = row.at(static_cast<std::size_t>(support.column));
    cell.active = 1;
    cell.volume = support.volume;
    filled.push_back(support.column);
  }
  return filled;
}

// Straight stretches between the filled columns, flat ends outside them:
// below the curve the volume it starts from, above it its last volume.
void join_points(std::vector<BidPoint>& row, const std::vector<int>& filled, double starting_volume) {
  if (filled.empty()) return;
  const auto cell = [&](int k) -> BidPoint& { return row.at(static_cast<std::size_t>(k)); };
  for (int k = 0; k < filled.front(); ++k) cell(k).volume = starting_volume;
  for (std::size_t i = 0; i + 1 < filled.size(); ++i) {
    const BidPoint& a = cell(filled[i]);
    const BidPoint& b = cell(filled[i + 1]);
    const double slope = (b.volume - a.volume) / (b.price - a.price);
    cell(filled[i]).slope = slope;
    for (int k = filled[i] + 1; k < filled[i + 1]; ++k) {
      cell(k).slope = slope;
      cell(k).volume = a.volume + (cell(k).price - a.price) * slope;
    }
  }
  const int last = static_cast<int>(row.size());
  for (int k = filled.back() + 1; k < last; ++k) cell(k).volume = cell(filled.back()).volume;
}

}  // namespace

std::vector<BidSupport> bp_bid_row_supports(const XY& curve, const std::vector<double>& prices, int r) {
  std::vector<BidSupport> supports;
  for (int i = 0; i < curve.point_count(); ++i) {
    const double price = curve.y()[static_cast<std::size_t>(i)];
    const int j = column_of(prices, price);
    if (j < 0) throw TarqCoreException("Price {:f} not found when filling in BP bid matrix for time t = {:d}", price, r);
    supports.push_back({j, curve.x()[static_cast<std::size_t>(i)]});
  }
  // Several points at one column are a horizontal stretch of the curve (or
  // prices apart by float noise): the column offers the stretch's largest
  // volume, as the curve does at that price.
  std::stable_sort(supports.begin(), supports.end(),
                   [](const BidSupport& a, const BidSupport& b) { return a.column < b.column; });
  std::vector<BidSupport> columns;
  for (const BidSupport& support : supports) {
    if (!columns.empty() && columns.back().column == support.column) {
      columns.back().volume = std::max(columns.back().volume, support.volume);
    } else {
      columns.push_back(support);
    }
  }
  return columns;
}

double bp_bid_row_starting_volume(const XY& curve, const std::vector<double>& prices,
                                  const std::vector<BidSupport>& supports) {
  if (supports.empty()) return 0.0;
  for (int i = 0; i < curve.point_count(); ++i) {
    if (column_of(prices, curve.y()[static_cast<std::size_t>(i)]) == supports.front().column) {
      return curve.x()[static_cast<std::size_t>(i)];
    }
  }
  return supports.front().volume;
}

BidMatrix bp_fill_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices) {
  std::vector<BidPoint> empty_row(prices.size());
  for (std::size_t j = 0; j < prices.size(); ++j) empty_row[j].price = prices[j];
  BidMatrix matrix;
  matrix.cells.assign(static_cast<std::size_t>(std::max(rows, 0)), empty_row);
  for (int r = 0; r < rows; ++r) {
    std::vector<BidPoint>& row = matrix.cells[static_cast<std::size_t>(r)];
    const XY& curve = curves.curve_at(r);
    const std::vector<BidSupport> supports = bp_bid_row_supports(curve, prices, r);
    join_points(row, place_points(supports, row), bp_bid_row_starting_volume(curve, prices, supports));
  }
  matrix.update_all_removal_costs();
  return matrix;
}
