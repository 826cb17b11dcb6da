// The reduction of a week's bid matrix (168 hourly rows of 1,000 price
// columns) to 200 columns, the largest count a market takes by default,
// as a vector-form matrix and as a bid group's matrix, whose rows are
// stored as the group's bid curves. The volumes rise with the price along
// a curve that bends differently in every row, so that the removal costs
// differ and change as columns go.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>

#include "api/tarq_lib_system.h"
#include "bidding/bid_matrices.h"
#include "bidding/bid_matrix.h"
#include "bidding/bid_matrix_columns.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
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

}  // namespace
