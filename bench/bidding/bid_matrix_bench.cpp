// The reduction of a week's bid matrix (168 hourly rows of 1,000 price
// columns) to 200 columns, the largest count a market takes by default,
// as a vector-form matrix and as a bid group's matrix, whose rows are
// stored as the group's bid curves. The volumes rise with the price along
// a curve that bends differently in every row, so that the removal costs
// differ and change as columns go.
//
// The best-profit bid matrix of 1, 2, 4 and 8 weeks of hourly curves, filled
// and reduced to 200 columns: each step's summed curve has 17 points, 13 of
// them at prices no other step has, so the price axis grows with the horizon
// (about 13 columns a step). In row form, and as the full matrix, which holds
// a cell for every price in every row (up to 4 weeks: 8 weeks would take
// about 1 GB). Each step's curve bends a little differently; in the
// "repeating days" case the bends repeat every 24 steps, so that most
// columns have a twin of equal removal cost, a tie the row form settles by
// summing both columns over every row, as the full matrix does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "bidding/bid_matrix/bid_group_matrices.h"
#include "bidding/bid_matrix/full_bid_matrix.h"
#include "bidding/bid_matrix/price_columns.h"
#include "bidding/bid_matrix/best_profit_matrix_fill.h"
#include "bidding/bid_matrix/sparse_bid_matrix.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/market/bid_removal_costs.h"
#include "records/market/bid_group.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kRows = 168;
constexpr int kColumns = 1000;
constexpr int kTarget = 200;

BidMatrix week_matrix() {
  BidMatrix matrix;
  matrix.cells.resize(kRows);
  for (int r = 0; r < kRows; ++r) {
    std::vector<BidPoint>& row = matrix.cells[static_cast<std::size_t>(r)];
    row.resize(kColumns);
    for (int j = 0; j < kColumns; ++j) {
      BidPoint& cell = row[static_cast<std::size_t>(j)];
      cell.price = 10.0 + 0.1 * j;
      cell.volume = 300.0 * (1.0 - std::exp(-0.003 * j * (1.0 + 0.01 * r))) + 5.0 * std::sin(0.05 * j + r);
      cell.active = 1;
    }
  }
  matrix.update_slopes();
  matrix.update_all_removal_costs();
  return matrix;
}

void BM_BidMatrixReduceColumns(benchmark::State& state) {
  const BidMatrix week = week_matrix();
  // Assigned, not copied, in each pass: the rows keep their room, so that no
  // pass times the allocation or release of the matrix.
  BidMatrix matrix = week;
  for (auto _ : state) {
    state.PauseTiming();
    matrix = week;
    state.ResumeTiming();
    bid_matrix_reduce_columns(matrix, kTarget);
    benchmark::DoNotOptimize(matrix.cells.data());
  }
}
BENCHMARK(BM_BidMatrixReduceColumns)->Name("bid_matrix_reduce_columns")->Unit(benchmark::kMicrosecond);

void BM_BidGroupReduceColumns(benchmark::State& state) {
  tarq_lib_system handle;
  tarq_sys system{&handle};
  system.time_resolution = tarq_test::hourly_axis(kRows);
  BidMatrix week = week_matrix();
  for (int k = 0; k < kColumns; ++k) bid_removal_costs_of_column(week.cells, k);
  tarq_bid_group group("G");
  group.bid_start_interval = 0;
  for (auto _ : state) {
    state.PauseTiming();
    group.point_rows = week.cells;
    group.price_dimension = kColumns;
    group.active_points_each_hour.assign(kRows, kColumns);
    group.bid_curves.reset();
    state.ResumeTiming();
    bid_group_reduce_columns(&system, group, kTarget);
    benchmark::DoNotOptimize(group.point_rows.data());
  }
}
BENCHMARK(BM_BidGroupReduceColumns)->Name("bid_group_reduce_columns")->Unit(benchmark::kMillisecond);

// Hourly summed curves of `weeks`: 4 prices every step shares and 13 of the
// step's own, volumes rising along each curve with a bend of the step's own,
// or of the hour of the day with `repeating_days`.
struct WeeksOfCurves {
  static constexpr int kSharedPrices = 4;
  static constexpr int kOwnPrices = 13;

  WeeksOfCurves(int weeks, bool repeating_days) : rows(168 * weeks), curves(rows) {
    system.time_resolution = tarq_test::hourly_axis(rows);
    for (int r = 0; r < rows; ++r) {
      std::vector<std::pair<double, double>> points;
      for (int i = 0; i < kSharedPrices + kOwnPrices; ++i) {
        const double price = i < kSharedPrices ? 10.0 + 20.0 * i : 12.0 + 0.37 * (i - kSharedPrices) + 0.0001 * r;
        points.emplace_back(0.0, price);
      }
      std::sort(points.begin(), points.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
      const double bend = repeating_days ? 1.0 + 0.01 * (r % 24) : 1.0 + 0.0007 * r;
      for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].first = 300.0 * (1.0 - std::exp(-0.15 * static_cast<double>(i) * bend));
      }
      for (const auto& point : points) prices.push_back(point.second);
      curves.add_at_step(&system, std::make_unique<XY>(points, 104, 137), r);
    }
    std::sort(prices.begin(), prices.end());
    prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
  }

  tarq_lib_system handle;
  tarq_sys system{&handle};
  int rows;
  XYT curves;
  std::vector<double> prices;
};

constexpr int kMarketColumns = 200;

void BM_BestProfitMatrixRowForm(benchmark::State& state) {
  const WeeksOfCurves weeks(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    const SparseBidMatrix matrix = bp_fill_sparse_bid_matrix(weeks.curves, weeks.rows, weeks.prices);
    const BidMatrix reduced = matrix.cells_of(sparse_bid_matrix_reduced_columns(matrix, kMarketColumns));
    benchmark::DoNotOptimize(reduced.cells.data());
  }
  state.counters["columns"] = static_cast<double>(weeks.prices.size());
}
BENCHMARK(BM_BestProfitMatrixRowForm)
    ->Name("bp_bid_matrix_row_form")
    ->ArgNames({"weeks", "repeating_days"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_BestProfitMatrixFull(benchmark::State& state) {
  const WeeksOfCurves weeks(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    BidMatrix matrix = bp_fill_bid_matrix(weeks.curves, weeks.rows, weeks.prices);
    bid_matrix_reduce_columns(matrix, kMarketColumns);
    benchmark::DoNotOptimize(matrix.cells.data());
  }
  state.counters["columns"] = static_cast<double>(weeks.prices.size());
}
BENCHMARK(BM_BestProfitMatrixFull)
    ->Name("bp_bid_matrix_full")
    ->ArgNames({"weeks", "repeating_days"})
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
