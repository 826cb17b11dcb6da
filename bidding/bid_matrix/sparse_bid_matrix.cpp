// Best-profit bid matrices in row form; see sparse_bid_matrix.h.
#include "bidding/bid_matrix/sparse_bid_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <queue>
#include <utility>

#include "bidding/bid_matrix/bid_column_chain.h"
#include "bidding/bid_matrix/price_columns.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/values/xyt.h"
#include "objects/market/bid_removal_costs.h"

SparseBidMatrix::SparseBidMatrix(std::vector<double> prices, std::vector<std::vector<Support>> rows,
                                 std::vector<double> starting_volumes)
    : prices_(std::move(prices)),
      rows_(std::move(rows)),
      starting_volumes_(std::move(starting_volumes)),
      slopes_(rows_.size()) {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::vector<Support>& row = rows_[r];
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      // The full matrix's arithmetic for the stretch's slope.
      slopes_[r].push_back((row[i + 1].volume - row[i].volume) / (price(row[i + 1].column) - price(row[i].column)));
    }
  }
}

std::size_t SparseBidMatrix::stretch_end(const std::vector<Support>& row, int k) const {
  return static_cast<std::size_t>(
      std::upper_bound(row.begin(), row.end(), k, [](int column, const Support& s) { return column < s.column; }) -
      row.begin());
}

double SparseBidMatrix::volume_in(int r, std::size_t end, int k) const {
  const std::vector<Support>& row = supports(r);
  if (row.empty()) return 0.0;
  if (end == 0) return starting_volume(r);
  const Support& from = row[end - 1];
  if (from.column == k || end == row.size()) return from.volume;
  // The full matrix's arithmetic: the volume of the stretch's start plus the
  // price step times the stretch's slope.
  return from.volume + (price(k) - price(from.column)) * slopes_[at(r)][end - 1];
}

bool SparseBidMatrix::steps_into_first_support(int r) const {
  const std::vector<Support>& row = supports(r);
  return !row.empty() && row.front().column > 0 && starting_volume(r) != row.front().volume;
}

double SparseBidMatrix::volume(int r, int k) const { return volume_in(r, stretch_end(supports(r), k), k); }

void SparseBidMatrix::volumes(int r, const int (&columns)[3], double (&out)[3]) const {
  const std::vector<Support>& row = supports(r);
  std::size_t end = stretch_end(row, columns[0]);
  for (int i = 0; i < 3; ++i) {
    while (end < row.size() && row[end].column <= columns[i]) ++end;
    out[i] = volume_in(r, end, columns[i]);
  }
}

double SparseBidMatrix::slope(int r, int k) const {
  const std::size_t end = stretch_end(supports(r), k);
  if (end == 0 || end == supports(r).size()) return 0.0;
  return slopes_[at(r)][end - 1];
}

BidMatrix SparseBidMatrix::cells_of(const std::vector<int>& columns) const {
  BidMatrix matrix;
  matrix.cells.resize(rows_.size());
  for (int r = 0; r < rows(); ++r) {
    std::vector<BidPoint>& row = matrix.cells[at(r)];
    row.resize(columns.size());
    const std::vector<Support>& row_supports = supports(r);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int k = columns[i];
      row[i].price = price(k);
      row[i].volume = volume(r, k);
      row[i].slope = slope(r, k);
      const auto found = std::lower_bound(row_supports.begin(), row_supports.end(), k,
                                          [](const Support& s, int column) { return s.column < column; });
      row[i].active = found != row_supports.end() && found->column == k ? 1 : 0;
    }
  }
  return matrix;
}

SparseBidMatrix bp_fill_sparse_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices) {
  std::vector<std::vector<BidSupport>> supports(at(std::max(rows, 0)));
  std::vector<double> starting_volumes(at(std::max(rows, 0)));
  for (int r = 0; r < rows; ++r) {
    const XY& curve = curves.curve_at(r);
    supports[at(r)] = bp_bid_row_supports(curve, prices, r);
    starting_volumes[at(r)] = bp_bid_row_starting_volume(curve, prices, supports[at(r)]);
  }
  return SparseBidMatrix(prices, std::move(supports), std::move(starting_volumes));
}

namespace {

constexpr double kRounding = std::numeric_limits<double>::epsilon();

// The columns under removal. A row whose line runs straight through a column
// loses nothing when the column goes, so a column's cost is summed over the
// rows that bend there ("bending rows"); removing it makes those rows bend
// at its two neighbours instead.
//
// The full matrix sums every row, and a straight row adds the rounding
// residue of a flat triangle, a few units in the last place. Where two
// columns' costs lie within such residues of each other, those residues
// decide which one the full matrix removes. So each column's sum over its
// bending rows is held with a bound on what the other rows can add, and
// where the bounds of the cheapest columns overlap, their costs are summed
// over every row, in row order, as the full matrix sums them. Columns that
// cost nothing (their bounds reach 0) go in any order while all of them will
// go: the columns that remain then are the same whatever the order.
class SparseReduction {
 public:
  SparseReduction(const SparseBidMatrix& matrix, int target)
      : matrix_(matrix),
        chain_(matrix.columns()),
        bending_(at(matrix.columns())),
        versions_(at(matrix.columns()), 0),
        free_(at(matrix.columns()), false),
        highs_(at(matrix.columns()), 0.0),
        remaining_(matrix.columns()),
        target_(target) {
    for (int r = 0; r < matrix.rows(); ++r) {
      if (matrix.steps_into_first_support(r)) {
        bending_[at(matrix.supports(r).front().column - 1)].push_back(r);
        largest_volume_ = std::max(largest_volume_, std::fabs(matrix.starting_volume(r)));
      }
      for (const BidSupport& support : matrix.supports(r)) {
        bending_[at(support.column)].push_back(r);
        largest_volume_ = std::max(largest_volume_, std::fabs(support.volume));
      }
    }
    for (int k = 0; k < matrix.columns(); ++k) offer(k);
  }

  // Removes the column the full matrix removes next; false when none can go.
  bool remove_cheapest() {
    const int c = cheapest();
    if (c < 0) return false;
    const int p = chain_.before(c);
    const int q = chain_.after(c);
    // The rows that bent at c run straight from p to q: they bend there now.
    std::vector<int> rows = std::move(bending_[at(c)]);
    bending_[at(c)].clear();
    for (const int k : {p, q}) join(bending_[at(k)], rows);
    set_free(c, false);
    ++versions_[at(c)];
    chain_.unlink(c);
    --remaining_;
    offer(p);
    offer(q);
    return true;
  }

  std::vector<int> remaining() const {
    std::vector<int> columns;
    for (int k = 0; k < matrix_.columns(); ++k) {
      if (!chain_.removed(k)) columns.push_back(k);
    }
    return columns;
  }

 private:
  struct Offer {
    double key;  // the least the cost can be, or the cost itself
    int column;
    int version;
  };
  struct CostsMore {
    bool operator()(const Offer& a, const Offer& b) const {
      return a.key != b.key ? a.key > b.key : a.column > b.column;
    }
  };
  using Heap = std::priority_queue<Offer, std::vector<Offer>, CostsMore>;

  // A column whose removal costs sum to this or more is never removed.
  static constexpr double kUncountedSum = 1e20;

  double triangle(int r, int b, int k, int a) const {
    double v[3];
    matrix_.volumes(r, {b, k, a}, v);
    return bid_triangle_area(matrix_.price(b), matrix_.price(k), matrix_.price(a), v[0], v[1], v[2]);
  }

  // The sum over every row, in row order: the full matrix's sum.
  double full_sum(int k) const {
    const int b = chain_.before(k);
    const int a = chain_.after(k);
    double sum = 0.0;
    for (int r = 0; r < matrix_.rows(); ++r) sum += triangle(r, b, k, a);
    return sum;
  }

  // What the full sum can differ from the bending rows' sum by: a flat
  // triangle's residue in each row, and the rounding of a sum of every row.
  // A straight row's volumes lie within 7 units of rounding of the largest
  // volume off their line; with the rounding of the three products, the
  // price steps and the two additions, its triangle's residue stays below
  // 12 units times the price span times the largest volume.
  double spread(int k, double sum) const {
    const double span = matrix_.price(chain_.after(k)) - matrix_.price(chain_.before(k));
    return kRounding * matrix_.rows() * (16.0 * span * largest_volume_ + 4.0 * sum);
  }

  void offer(int k) {
    ++versions_[at(k)];
    set_free(k, false);
    if (!chain_.inner(k)) return;
    const int b = chain_.before(k);
    const int a = chain_.after(k);
    double sum = 0.0;
    for (const int r : bending_[at(k)]) sum += triangle(r, b, k, a);
    if (!(sum < kUncountedSum)) return;
    const double low = sum - spread(k, sum);
    set_free(k, low <= 0.0);
    bounds_.push({low, k, versions_[at(k)]});
    highs_[at(k)] = sum + spread(k, sum);
  }

  void set_free(int k, bool free) {
    if (free_[at(k)] == free) return;
    free_[at(k)] = free;
    free_count_ += free ? 1 : -1;
  }

  bool current(const Offer& offer) const {
    return offer.version == versions_[at(offer.column)] && !chain_.removed(offer.column);
  }

  static void drop_outdated(Heap& heap, const SparseReduction& self) {
    while (!heap.empty() && !self.current(heap.top())) heap.pop();
  }

  // The cheapest column by the full matrix's sums, the lowest on ties.
  int cheapest() {
    for (;;) {
      drop_outdated(bounds_, *this);
      drop_outdated(sums_, *this);
      if (bounds_.empty()) {
        if (sums_.empty()) return -1;
        const int c = sums_.top().column;
        sums_.pop();
        return c;
      }
      const Offer low = bounds_.top();
      if (!sums_.empty()) {
        const Offer& known = sums_.top();
        // No column still bounded can cost less.
        if (known.key < low.key || (known.key == low.key && known.column < low.column)) {
          const int c = known.column;
          sums_.pop();
          return c;
        }
      }
      bounds_.pop();
      const bool free = free_[at(low.column)];
      // While every column that costs nothing goes anyway, their order
      // changes nothing.
      if (free && remaining_ - target_ >= free_count_) return low.column;
      if (!free && alone(low)) return low.column;
      const double sum = full_sum(low.column);
      if (sum < kUncountedSum) sums_.push({sum, low.column, low.version});
    }
  }

  // True when the column's cost, at most its bound above, lies below every
  // other column's bound below and every full sum known: it is the cheapest
  // whatever the other rows add.
  bool alone(const Offer& low) {
    const double high = highs_[at(low.column)];
    drop_outdated(bounds_, *this);
    if (!bounds_.empty() && !(high < bounds_.top().key)) return false;
    return sums_.empty() || high < sums_.top().key;
  }

  static void join(std::vector<int>& into, const std::vector<int>& rows) {
    std::vector<int> joined;
    joined.reserve(into.size() + rows.size());
    std::set_union(into.begin(), into.end(), rows.begin(), rows.end(), std::back_inserter(joined));
    into = std::move(joined);
  }

  const SparseBidMatrix& matrix_;
  BidColumnChain chain_;
  std::vector<std::vector<int>> bending_;
  std::vector<int> versions_;
  std::vector<bool> free_;
  std::vector<double> highs_;  // each column's greatest possible cost
  int free_count_ = 0;
  int remaining_;
  int target_;
  double largest_volume_ = 0.0;
  Heap bounds_;  // each column's least possible cost
  Heap sums_;    // the full sums worked out
};

}  // namespace

namespace {

bool all_finite(const SparseBidMatrix& matrix) {
  for (int k = 0; k < matrix.columns(); ++k) {
    if (!std::isfinite(matrix.price(k))) return false;
  }
  for (int r = 0; r < matrix.rows(); ++r) {
    if (!std::isfinite(matrix.starting_volume(r))) return false;
    for (const BidSupport& support : matrix.supports(r)) {
      if (!std::isfinite(support.volume)) return false;
    }
  }
  return true;
}

// The full matrix's reduction, for volumes or prices that are not finite:
// their costs reach every row's sum there, straight rows or not.
std::vector<int> full_reduction(const SparseBidMatrix& matrix, int columns) {
  std::vector<int> all(at(matrix.columns()));
  for (int k = 0; k < matrix.columns(); ++k) all[at(k)] = k;
  BidMatrix full = matrix.cells_of(all);
  full.update_all_removal_costs();
  bid_matrix_reduce_columns(full, columns);
  // The remaining prices are columns of the ascending axis, in order.
  std::vector<int> remaining;
  int k = 0;
  for (const BidPoint& cell : full.cells.front()) {
    while (k < matrix.columns() && matrix.price(k) != cell.price) ++k;
    if (k < matrix.columns()) remaining.push_back(k++);
  }
  return remaining;
}

}  // namespace

std::vector<int> sparse_bid_matrix_reduced_columns(const SparseBidMatrix& matrix, int columns) {
  if (matrix.rows() == 0) {
    throw TarqCoreException(
        "Bid matrix price dimension is impossible to calculate for time step {:d} since the matrix only has {:d} rows",
        0, 0);
  }
  if (!all_finite(matrix)) return full_reduction(matrix, columns);
  SparseReduction reduction(matrix, columns);
  for (int remaining = matrix.columns(); remaining > columns; --remaining) {
    if (!reduction.remove_cheapest()) break;
  }
  return reduction.remaining();
}
