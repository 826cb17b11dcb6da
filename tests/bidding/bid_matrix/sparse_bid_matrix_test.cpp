// The best-profit bid matrix in row form against the full matrix: the same
// cells when read, the same columns kept by the reduction, and the same
// matrices resampled on other prices, on random rows of curves whose prices
// repeat within and across rows and whose volumes tie.
#include "bidding/bid_matrix/sparse_bid_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "api/tarq_lib_system.h"
#include "bidding/bid_matrix/full_bid_matrix.h"
#include "bidding/bid_matrix/price_columns.h"
#include "bidding/bid_matrix/best_profit_matrix_fill.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "tests/support/bid_matrix_cells.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/thrown_text.h"

namespace sparse_bid_matrix_test {

using Points = std::vector<std::pair<double, double>>;  // (MW, price)

// What a row of curves is filled from: the curves and their price axis.
struct Rows {
  XYT curves;
  std::vector<double> prices;
};

class SparseBidMatrixTest : public ::testing::Test {
 protected:
  Rows rows_of(const std::vector<Points>& rows) {
    system_.time_resolution = tarq_test::hourly_axis(static_cast<int>(rows.size()) + 1);
    Rows made{XYT(static_cast<int32_t>(rows.size())), {}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
      made.curves.add_at_step(&system_, std::make_unique<XY>(rows[r], 104, 137), static_cast<int32_t>(r));
      for (const auto& point : rows[r]) made.prices.push_back(point.second);
    }
    std::sort(made.prices.begin(), made.prices.end());
    made.prices.erase(std::unique(made.prices.begin(), made.prices.end()), made.prices.end());
    return made;
  }

  // Calls check(trial, rows, the full matrix, the row form)
  // on `trials` random rows of curves, half of them on a grid.
  template <typename Check>
  void for_random_rows(unsigned seed, int trials, Check&& check) {
    std::mt19937 random(seed);
    for (int trial = 0; trial < trials; ++trial) {
      const Rows rows = rows_of(random_rows(random, trial % 2 == 0));
      const int count = rows.curves.size();
      check(trial, rows, bp_fill_bid_matrix(rows.curves, count, rows.prices),
            bp_fill_sparse_bid_matrix(rows.curves, count, rows.prices));
    }
  }

  // Rows of 0 to 6 curve points; with `whole` prices and volumes on a small
  // grid (many repeats and ties), else any doubles with repeats.
  std::vector<Points> random_rows(std::mt19937& random, bool whole) {
    const int count = 1 + static_cast<int>(random() % 7);
    std::vector<Points> rows(static_cast<std::size_t>(count));
    std::uniform_real_distribution<double> any(-50.0, 400.0);
    for (Points& row : rows) {
      const int points = static_cast<int>(random() % 7);
      for (int i = 0; i < points; ++i) {
        const double price = whole ? 10.0 + 2.0 * static_cast<double>(random() % 12) : any(random) / 3.0;
        const double volume = whole ? static_cast<double>(random() % 5) : any(random) * 1.7;
        row.emplace_back(volume, price);
      }
      // Some rows repeat a price of the row before.
      if (!row.empty() && random() % 3 == 0 && &row != &rows.front()) {
        const Points& before = *(&row - 1);
        if (!before.empty()) row.emplace_back(row.back().first + 1.0, before.front().second);
      }
    }
    // At least one price on the axis.
    if (rows.front().empty()) rows.front().emplace_back(3.0, 25.0);
    return rows;
  }

 private:
  tarq_lib_system handle_;
  tarq_sys system_{&handle_};
};

std::string cells_text(const BidMatrix& matrix) {
  std::string text;
  for (const std::vector<BidPoint>& row : matrix.cells) {
    text += "|";
    for (const BidPoint& cell : row) {
      text += fmt::format(" {}:{}/{}{}", cell.price, cell.volume, cell.slope, cell.active != 0 ? "*" : "");
    }
  }
  return text;
}

// What the bid matrix stores: each row's (volume, price) points.
std::vector<std::vector<std::pair<double, double>>> stored(const BidMatrix& matrix) {
  std::vector<std::vector<std::pair<double, double>>> rows;
  for (const std::vector<BidPoint>& row : matrix.cells) {
    rows.emplace_back();
    for (const BidPoint& cell : row) rows.back().emplace_back(cell.volume, cell.price);
  }
  return rows;
}

std::vector<int> all_columns(const SparseBidMatrix& matrix) {
  std::vector<int> columns(static_cast<std::size_t>(matrix.columns()));
  for (int k = 0; k < matrix.columns(); ++k) columns[static_cast<std::size_t>(k)] = k;
  return columns;
}

TEST_F(SparseBidMatrixTest, ReadsTheCellsOfTheFullMatrix) {
  for_random_rows(90, 300, [](int trial, const Rows&, const BidMatrix& full, const SparseBidMatrix& sparse) {
    const BidMatrix read = sparse.cells_of(all_columns(sparse));
    ASSERT_TRUE(tarq_test::same_bid_cells(read, full, false))
        << "trial " << trial << ":" << cells_text(read) << " instead of" << cells_text(full);
  });
}

// Every target from the end columns alone to all columns.
TEST_F(SparseBidMatrixTest, KeepsTheColumnsTheFullReductionKeeps) {
  for_random_rows(91, 300, [](int trial, const Rows&, const BidMatrix& filled, const SparseBidMatrix& sparse) {
    for (int target = 2; target <= sparse.columns(); ++target) {
      BidMatrix full = filled;
      bid_matrix_reduce_columns(full, target);
      const BidMatrix reduced = sparse.cells_of(sparse_bid_matrix_reduced_columns(sparse, target));
      ASSERT_EQ(stored(reduced), stored(full))
          << "trial " << trial << ", target " << target << ":" << cells_text(reduced) << " instead of"
          << cells_text(full);
    }
  });
}

TEST_F(SparseBidMatrixTest, ResamplesAsTheFullMatrix) {
  for_random_rows(92, 200, [](int trial, const Rows& rows, const BidMatrix& full, const SparseBidMatrix& sparse) {
    // Whole prices around and inside the axis, and every other axis price.
    std::vector<double> whole;
    for (double p = std::floor(rows.prices.front()) - 1.0; p <= std::ceil(rows.prices.back()) + 1.0; p += 1.0) {
      whole.push_back(p);
    }
    std::vector<double> kept;
    for (std::size_t k = 0; k < rows.prices.size(); k += 2) kept.push_back(rows.prices[k]);
    ASSERT_TRUE(tarq_test::same_bid_cells(bid_matrix_interpolate_prices(sparse, whole),
                                          bid_matrix_interpolate_prices(full, whole)))
        << "trial " << trial;
    ASSERT_TRUE(tarq_test::same_bid_cells(bid_matrix_merge_prices(sparse, kept), bid_matrix_merge_prices(full, kept)))
        << "trial " << trial;
  });
}

// An infinite or not-a-number volume reaches every row's sum in the full
// matrix, straight rows too: the row form reduces such a matrix as the full
// one does.
TEST_F(SparseBidMatrixTest, VolumesThatAreNotFiniteReduceAsTheFullMatrix) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double odd : {inf, -inf, nan}) {
    const Rows rows = rows_of({{{0, 20}, {odd, 30}, {5, 40}, {6, 55}},
                               {{1, 20}, {2, 25}, {3, 35}, {4, 40}, {9, 50}, {9.5, 55}}});
    const SparseBidMatrix sparse = bp_fill_sparse_bid_matrix(rows.curves, 2, rows.prices);
    for (int target = 2; target <= sparse.columns(); ++target) {
      BidMatrix full = bp_fill_bid_matrix(rows.curves, 2, rows.prices);
      bid_matrix_reduce_columns(full, target);
      const BidMatrix reduced = sparse.cells_of(sparse_bid_matrix_reduced_columns(sparse, target));
      ASSERT_EQ(reduced.cells.size(), full.cells.size());
      for (std::size_t r = 0; r < full.cells.size(); ++r) {
        ASSERT_EQ(reduced.cells[r].size(), full.cells[r].size()) << odd << ", target " << target;
        for (std::size_t k = 0; k < full.cells[r].size(); ++k) {
          EXPECT_EQ(std::bit_cast<std::uint64_t>(reduced.cells[r][k].volume),
                    std::bit_cast<std::uint64_t>(full.cells[r][k].volume));
          EXPECT_EQ(reduced.cells[r][k].price, full.cells[r][k].price);
        }
      }
    }
  }
}

TEST_F(SparseBidMatrixTest, RefusesWhatTheFullMatrixRefuses) {
  const Rows rows = rows_of({{{0, 20}, {10, 30}}});
  EXPECT_EQ(tarq_test::thrown_text([&] { bp_fill_sparse_bid_matrix(rows.curves, 1, {20}); }),
            "Price 30.000000 not found when filling in BP bid matrix for time t = 0");
  EXPECT_EQ(tarq_test::thrown_text([&] { bp_fill_sparse_bid_matrix(rows.curves, 2, rows.prices); }),
            "Index 1 out of bounds for XYT with 1 XYs");
  const SparseBidMatrix empty({20, 30}, {}, {});
  EXPECT_EQ(tarq_test::thrown_text([&] { sparse_bid_matrix_reduced_columns(empty, 3); }),
            "Bid matrix price dimension is impossible to calculate for time step 0 since the matrix only has 0 rows");
}

}  // namespace sparse_bid_matrix_test
