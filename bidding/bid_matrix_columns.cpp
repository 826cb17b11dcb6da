// Price columns of bid matrices; see bid_matrix_columns.h.
#include "bidding/bid_matrix_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "bidding/bid_column_chain.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "objects/market/bid_removal_costs.h"

namespace {

// A merged price is found among the source prices only where it was taken.
constexpr double kSamePrice = 1e-12;

std::vector<double> distinct_ascending(std::vector<double> prices) {
  std::sort(prices.begin(), prices.end());
  prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
  return prices;
}

// A matrix of `rows` rows on the prices, every cell active.
BidMatrix active_cells(std::size_t rows, const std::vector<double>& prices) {
  std::vector<BidPoint> row(prices.size());
  for (std::size_t i = 0; i < prices.size(); ++i) {
    row[i].price = prices[i];
    row[i].active = 1;
  }
  BidMatrix matrix;
  matrix.cells.assign(rows, row);
  return matrix;
}

// The volume of a source row at price f, with the cursor c moved forward to
// the first cell not below f.
double volume_at(const std::vector<BidPoint>& source, std::size_t& c, double f) {
  while (c < source.size() && source[c].price < f) ++c;
  if (source.empty()) return 0.0;
  if (c == source.size()) return source.back().volume;
  if (c == 0) return source.front().volume;
  const BidPoint& below = source[c - 1];
  return below.volume + (f - below.price) * below.slope;
}

// For each kept price, the source column whose volume it carries.
std::vector<int> merged_sources(const std::vector<BidPoint>& first_row, const std::vector<double>& kept) {
  const int n = static_cast<int>(first_row.size());
  std::vector<int> sources(kept.size(), n - 1);
  int j = 0;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    while (j < n && !(std::fabs(first_row[at(j)].price - kept[i + 1]) <= kSamePrice)) ++j;
    if (j < n) sources[i] = std::max(j - 1, 0);
  }
  return sources;
}

void check_rows(const BidMatrix& matrix, int n) {
  for (int r = 0; r < matrix.rows(); ++r) {
    if (matrix.price_dimension(r) != n) {
      throw TarqCoreException("Bid matrix row {:d} has {:d} price columns where the first row has {:d}", r,
                              matrix.price_dimension(r), n);
    }
  }
}

// The removal cost of column k in every row, as BidMatrix::update_removal_cost
// sets it, with the neighbours the chain gives.
void update_removal_cost(BidMatrix& matrix, const BidColumnChain& chain, int k) {
  const std::vector<BidPoint>& prices = matrix.cells.front();
  const int b = chain.before(k);
  const int a = chain.after(k);
  for (std::vector<BidPoint>& row : matrix.cells) {
    row[at(k)].removal_cost =
        b < 0 || a < 0 ? kBidEndColumnCost
                       : bid_triangle_area(prices[at(b)].price, prices[at(k)].price, prices[at(a)].price,
                                           row[at(b)].volume, row[at(k)].volume, row[at(a)].volume);
  }
}

// Drops inner column c as BidMatrix::remove_column does: its neighbours
// become support points joined by a straight stretch.
void unlink_column(BidMatrix& matrix, BidColumnChain& chain, int c) {
  const int p = chain.before(c);
  const int q = chain.after(c);
  for (std::vector<BidPoint>& row : matrix.cells) {
    BidPoint& left = row[at(p)];
    BidPoint& right = row[at(q)];
    left.slope = (right.volume - left.volume) / (right.price - left.price);
    left.active = 1;
    right.active = 1;
  }
  chain.unlink(c);
  update_removal_cost(matrix, chain, p);
  update_removal_cost(matrix, chain, q);
}

// The sum of a column's removal costs, added up from the first row on.
double column_sum(const BidMatrix& matrix, int k) {
  double sum = 0.0;
  for (const std::vector<BidPoint>& row : matrix.cells) sum += row[at(k)].removal_cost;
  return sum;
}

}  // namespace

BidMatrix bid_matrix_interpolate_prices(const BidMatrix& matrix, const std::vector<double>& prices) {
  const std::vector<double> columns = distinct_ascending(prices);
  BidMatrix result = active_cells(matrix.cells.size(), columns);
  for (std::size_t r = 0; r < matrix.cells.size(); ++r) {
    const std::vector<BidPoint>& source = matrix.cells[r];
    std::vector<BidPoint>& row = result.cells[r];
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i].volume = volume_at(source, cursor, row[i].price);
      if (i > 0) row[i - 1].slope = (row[i].volume - row[i - 1].volume) / (row[i].price - row[i - 1].price);
    }
  }
  result.update_all_removal_costs();
  return result;
}

BidMatrix bid_matrix_merge_prices(const BidMatrix& matrix, const std::vector<double>& prices) {
  const std::vector<double> kept = distinct_ascending(prices);
  BidMatrix result = active_cells(matrix.cells.size(), kept);
  if (matrix.cells.empty()) return result;
  const std::vector<int> sources = merged_sources(matrix.cells.front(), kept);
  for (std::size_t r = 0; r < matrix.cells.size(); ++r) {
    const std::vector<BidPoint>& source = matrix.cells[r];
    for (std::size_t i = 0; i < kept.size(); ++i) {
      result.cells[r][i].volume = sources[i] < 0 ? 0.0 : source.at(at(sources[i])).volume;
    }
  }
  result.update_slopes();
  result.update_all_removal_costs();
  return result;
}

void bid_matrix_reduce_columns(BidMatrix& matrix, int columns) {
  const int n = matrix.price_dimension(0);
  if (n <= columns) return;
  check_rows(matrix, n);
  BidColumnChain chain(n);
  std::vector<double> sums(at(n), 0.0);
  for (const std::vector<BidPoint>& row : matrix.cells) {
    for (int k = 0; k < n; ++k) sums[at(k)] += row[at(k)].removal_cost;
  }
  for (int k = 0; k < n; ++k) chain.offer(k, sums[at(k)]);

  for (int remaining = n; remaining > columns; --remaining) {
    double sum = 0.0;
    const int c = chain.take_cheapest(sum);
    if (c < 0) break;
    const int p = chain.before(c);
    const int q = chain.after(c);
    unlink_column(matrix, chain, c);
    for (const int k : {p, q}) chain.offer(k, column_sum(matrix, k));
  }
  chain.compact(matrix.cells);
}
