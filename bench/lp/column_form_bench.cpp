// The column form handed to the solver plug-in before every solve: one
// million coefficients in a store of 100000 columns and 50000 rows, added
// row-interleaved as builders add them, turned into column-wise element
// lists with names and a start basis. Measured twice: the first call names
// every row, later calls only cut or extend the row names.
#include <benchmark/benchmark.h>

#include "core/settings/solver_records.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "lp/solver/lp_column_form.h"

namespace {

constexpr int kColumns = 100000;
constexpr int kRows = 50000;
constexpr int kPerColumn = 10;

LpMatrix million_element_store() {
  LpMatrix matrix;
  for (int c = 0; c < kColumns; ++c) matrix.set_column(matrix.new_column(c % 3), 1.0, 10.0, 0.0);
  for (int r = 0; r < kRows; ++r) matrix.new_row();
  // Element k of every column first, so that each column's elements lie far
  // apart in the store.
  for (int k = 0; k < kPerColumn; ++k) {
    for (int c = 0; c < kColumns; ++c) matrix.add_element((c + k * 4999) % kRows, c, 1.0 + k);
  }
  return matrix;
}

void BM_ColumnFormMillionElements(benchmark::State& state) {
  const LpMatrix matrix = million_element_store();
  const LpIndexRegistry registry;
  LpProblemData problem;
  const bool fresh_row_names = state.range(0) != 0;
  for (auto _ : state) {
    if (fresh_row_names) {
      state.PauseTiming();
      problem.row_names.clear();
      state.ResumeTiming();
    }
    TARQ_build_lp_problem(problem, "Hydro system", matrix, registry);
    benchmark::DoNotOptimize(problem.element_values.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kPerColumn);
}
BENCHMARK(BM_ColumnFormMillionElements)->Arg(1)->Arg(0)->ArgNames({"fresh_row_names"})->Unit(benchmark::kMillisecond);

}  // namespace
