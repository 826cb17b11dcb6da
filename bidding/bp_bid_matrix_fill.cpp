// Filling the best-profit bid matrix; see bp_bid_matrix_fill.h.
#include "bidding/bp_bid_matrix_fill.h"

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

// The columns the curve's points give, ascending, and the volume the curve
// starts from at the lowest of them.
struct PlacedPoints {
  std::vector<int> filled;
  double starting_volume = 0.0;
};

// Marks the columns the curve's points give. Several points at one column
// are a horizontal stretch of the curve (or prices apart by float noise):
// the column offers the stretch's largest volume, as the curve does at that
// price. Below the lowest column the curve offers only the volume of its
// first point there, where the stretch starts.
PlacedPoints place_points(const XY& curve, std::vector<BidPoint>& row, const std::vector<double>& prices, int r) {
  PlacedPoints placed;
  std::vector<int>& filled = placed.filled;
  int lowest = static_cast<int>(prices.size());
  for (int i = 0; i < curve.point_count(); ++i) {
    const double price = curve.y()[static_cast<std::size_t>(i)];
    const int j = column_of(prices, price);
    if (j < 0) throw TarqCoreException("Price {:f} not found when filling in BP bid matrix for time t = {:d}", price, r);
    BidPoint& cell = row.at(static_cast<std::size_t>(j));
    const double volume = curve.x()[static_cast<std::size_t>(i)];
    if (j < lowest) {
      lowest = j;
      placed.starting_volume = volume;
    }
    if (cell.active != 0) {
      cell.volume = std::max(cell.volume, volume);
      continue;
    }
    cell.active = 1;
    cell.volume = volume;
    filled.push_back(j);
  }
  std::sort(filled.begin(), filled.end());
  return placed;
}

// Straight stretches between the filled columns, flat ends outside them:
// below the curve the volume it starts from, above it its last volume.
void join_points(std::vector<BidPoint>& row, const PlacedPoints& placed) {
  const std::vector<int>& filled = placed.filled;
  if (filled.empty()) return;
  const auto cell = [&](int k) -> BidPoint& { return row.at(static_cast<std::size_t>(k)); };
  for (int k = 0; k < filled.front(); ++k) cell(k).volume = placed.starting_volume;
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

BidMatrix bp_fill_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices) {
  std::vector<BidPoint> empty_row(prices.size());
  for (std::size_t j = 0; j < prices.size(); ++j) empty_row[j].price = prices[j];
  BidMatrix matrix;
  matrix.cells.assign(static_cast<std::size_t>(std::max(rows, 0)), empty_row);
  for (int r = 0; r < rows; ++r) {
    std::vector<BidPoint>& row = matrix.cells[static_cast<std::size_t>(r)];
    join_points(row, place_points(curves.curve_at(r), row, prices, r));
  }
  matrix.update_all_removal_costs();
  return matrix;
}
