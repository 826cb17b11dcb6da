// Price columns of bid matrices; see price_columns.h.
#include "bidding/bid_matrix/price_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "bidding/bid_matrix/bid_column_chain.h"
#include "bidding/bid_matrix/sparse_bid_matrix.h"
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

// The cells of a full matrix read as a source of volumes.
struct FullRows {
  const BidMatrix& matrix;

  int rows() const { return matrix.rows(); }
  int columns(int r) const { return static_cast<int>(matrix.cells[at(r)].size()); }
  double price(int r, int k) const { return matrix.cells[at(r)][at(k)].price; }
  double volume(int r, int k) const { return matrix.cells[at(r)].at(at(k)).volume; }
  double slope(int r, int k) const { return matrix.cells[at(r)][at(k)].slope; }
};

// The row-form matrix read alike: its cells worked out when read.
struct SparseRows {
  const SparseBidMatrix& matrix;

  int rows() const { return matrix.rows(); }
  int columns(int /*r*/) const { return matrix.columns(); }
  double price(int /*r*/, int k) const { return matrix.price(k); }
  double volume(int r, int k) const {
    if (k < 0 || k >= matrix.columns()) throw std::out_of_range("bid matrix column out of range");
    return matrix.volume(r, k);
  }
  double slope(int r, int k) const { return matrix.slope(r, k); }
};

// The volume of source row r at price f, with the cursor c moved forward to
// the first cell not below f.
template <typename Rows>
double volume_at(const Rows& source, int r, int& c, double f) {
  const int n = source.columns(r);
  while (c < n && source.price(r, c) < f) ++c;
  if (n == 0) return 0.0;
  if (c == n) return source.volume(r, n - 1);
  if (c == 0) return source.volume(r, 0);
  return source.volume(r, c - 1) + (f - source.price(r, c - 1)) * source.slope(r, c - 1);
}

// For each kept price, the source column whose volume it carries.
template <typename Rows>
std::vector<int> merged_sources(const Rows& source, const std::vector<double>& kept) {
  const int n = source.columns(0);
  std::vector<int> sources(kept.size(), n - 1);
  int j = 0;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    while (j < n && !(std::fabs(source.price(0, j) - kept[i + 1]) <= kSamePrice)) ++j;
    if (j < n) sources[i] = std::max(j - 1, 0);
  }
  return sources;
}

template <typename Rows>
BidMatrix interpolated(const Rows& source, const std::vector<double>& prices) {
  const std::vector<double> columns = distinct_ascending(prices);
  BidMatrix result = active_cells(at(source.rows()), columns);
  for (int r = 0; r < source.rows(); ++r) {
    std::vector<BidPoint>& row = result.cells[at(r)];
    int cursor = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i].volume = volume_at(source, r, cursor, row[i].price);
      if (i > 0) row[i - 1].slope = (row[i].volume - row[i - 1].volume) / (row[i].price - row[i - 1].price);
    }
  }
  result.update_all_removal_costs();
  return result;
}

template <typename Rows>
BidMatrix merged(const Rows& source, const std::vector<double>& prices) {
  const std::vector<double> kept = distinct_ascending(prices);
  BidMatrix result = active_cells(at(source.rows()), kept);
  if (source.rows() == 0) return result;
  const std::vector<int> sources = merged_sources(source, kept);
  for (int r = 0; r < source.rows(); ++r) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      result.cells[at(r)][i].volume = sources[i] < 0 ? 0.0 : source.volume(r, sources[i]);
    }
  }
  result.update_slopes();
  result.update_all_removal_costs();
  return result;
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
  return interpolated(FullRows{matrix}, prices);
}

BidMatrix bid_matrix_interpolate_prices(const SparseBidMatrix& matrix, const std::vector<double>& prices) {
  return interpolated(SparseRows{matrix}, prices);
}

BidMatrix bid_matrix_merge_prices(const BidMatrix& matrix, const std::vector<double>& prices) {
  return merged(FullRows{matrix}, prices);
}

BidMatrix bid_matrix_merge_prices(const SparseBidMatrix& matrix, const std::vector<double>& prices) {
  return merged(SparseRows{matrix}, prices);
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
