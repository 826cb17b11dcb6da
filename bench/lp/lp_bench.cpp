// The hot path of LP building: the index registry (add and find of one
// million tuples, dense and sparse kinds), coefficient insertion into the
// matrix store, and a whole program of one million non-zeros built, recorded
// in the catalogue and packed.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/lp_catalogue.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"

namespace {

// 1000 time steps × 1000 objects in scenario 0: 10^6 tuples.
constexpr int kSteps = 1000;
constexpr int kObjects = 1000;

void fill(LpIndexRegistry& registry, LpMatrix& matrix, bool is_column, int kind) {
  for (int t = 0; t < kSteps; ++t) {
    for (int r = 0; r < kObjects; ++r) {
      const int tuple[3] = {t, 0, r};
      benchmark::DoNotOptimize(registry.add(is_column, kind, tuple, true, matrix));
    }
  }
}

// Column kind 0 (dense levels) and row kind 0 (sparse levels).
void BM_RegistryAdd(benchmark::State& state) {
  const bool dense = state.range(0) == 1;
  for (auto _ : state) {
    LpIndexRegistry registry;
    LpMatrix matrix;
    fill(registry, matrix, dense, 0);
  }
  state.SetItemsProcessed(state.iterations() * kSteps * kObjects);
}
BENCHMARK(BM_RegistryAdd)->Arg(1)->Arg(0)->ArgNames({"dense"})->Unit(benchmark::kMillisecond);

void BM_RegistryFind(benchmark::State& state) {
  const bool dense = state.range(0) == 1;
  LpIndexRegistry registry;
  LpMatrix matrix;
  fill(registry, matrix, dense, 0);
  for (auto _ : state) {
    for (int t = 0; t < kSteps; ++t) {
      for (int r = 0; r < kObjects; ++r) {
        const int tuple[3] = {t, 0, r};
        benchmark::DoNotOptimize(registry.find(dense, 0, tuple));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps * kObjects);
}
BENCHMARK(BM_RegistryFind)->Arg(1)->Arg(0)->ArgNames({"dense"})->Unit(benchmark::kMillisecond);

// One million coefficients, ten per column, into a sized store through the
// member `Store` (a direct call, as a builder makes it).
template <void (LpMatrix::*Store)(int, int, double)>
void store_million_coefficients(benchmark::State& state) {
  constexpr int kColumns = 100000;
  constexpr int kRows = 50000;
  LpMatrix matrix;
  for (auto _ : state) {
    lp_matrix_clear(matrix);
    for (int c = 0; c < kColumns; ++c) matrix.new_column(0);
    for (int r = 0; r < kRows; ++r) matrix.new_row();
    for (int c = 0; c < kColumns; ++c) {
      for (int k = 0; k < 10; ++k) (matrix.*Store)((c + k * 4999) % kRows, c, 1.0 + k);
    }
  }
  state.SetItemsProcessed(state.iterations() * kColumns * 10);
}

void BM_MatrixAddElement(benchmark::State& state) { store_million_coefficients<&LpMatrix::add_element>(state); }
BENCHMARK(BM_MatrixAddElement)->Unit(benchmark::kMillisecond);

// set_element walks the column's chain before it appends.
void BM_MatrixSetElement(benchmark::State& state) { store_million_coefficients<&LpMatrix::set_element>(state); }
BENCHMARK(BM_MatrixSetElement)->Unit(benchmark::kMillisecond);

// A program as a builder makes it: per step and unit three columns and two
// rows through the registry and the catalogue, bounds and costs, and five
// coefficients per row: 300000 columns, 200000 rows, one million non-zeros,
// then packed.
void build_and_pack_million(LpIndexRegistry& registry, LpMatrix& matrix, LpCatalogue& catalogue) {
  constexpr int kStepCount = 200;
  constexpr int kUnits = 500;
  std::vector<int> v(kUnits), q(kUnits), s(kUnits);
  for (int t = 0; t < kStepCount; ++t) {
    for (int u = 0; u < kUnits; ++u) {
      const int object[3] = {t, 0, u};
      const int segment[4] = {t, 0, u, 0};
      v[u] = registry.add(true, 0, object, false, matrix);  // storage
      catalogue.register_entry(true, 0, v[u], object);
      q[u] = registry.add(true, 32, segment, false, matrix);  // gate discharge
      catalogue.register_entry(true, 32, q[u], segment);
      s[u] = registry.add(true, 33, object, false, matrix);  // gate spill
      catalogue.register_entry(true, 33, s[u], object);
      matrix.set_column(v[u], 0.0, 100.0, 0.0);
      matrix.set_column(q[u], 1.0, 50.0, 0.0);
      matrix.set_column(s[u], 10.0, 1e20, 0.0);
    }
    for (int u = 0; u < kUnits; ++u) {
      const int object[3] = {t, 0, u};
      const int balance = registry.add(false, 0, object, false, matrix);  // reservoir storage
      catalogue.register_entry(false, 0, balance, object);
      const int flow = registry.add(false, 40, object, false, matrix);  // gate flow
      catalogue.register_entry(false, 40, flow, object);
      const int down = (u + 1) % kUnits;
      matrix.add_element(balance, v[u], 1.0);
      matrix.add_element(balance, q[u], 1.0);
      matrix.add_element(balance, s[u], 1.0);
      matrix.add_element(balance, q[down], -1.0);
      matrix.add_element(balance, s[down], -1.0);
      matrix.set_rhs(balance, 5.0);
      matrix.add_element(flow, q[u], 1.0);
      matrix.add_element(flow, s[u], 1.0);
      matrix.add_element(flow, v[u], -0.1);
      matrix.add_element(flow, v[down], -0.1);
      matrix.add_element(flow, q[down], 0.5);
      matrix.set_row_sense(flow, 'L');
    }
  }
  lp_matrix_pack(matrix);
}

// The program of every iteration of a run after the first: the registry,
// catalogue and store of the last program, emptied, the store sized from
// the last program's counts as the run sizes it.
void BM_BuildAndPackMillionNonZeros(benchmark::State& state) {
  LpIndexRegistry registry;
  LpMatrix matrix;
  LpCatalogue catalogue;
  for (auto _ : state) {
    registry.clear();
    catalogue.clear();
    lp_matrix_size_capacities(matrix, LpSizingInput{});
    lp_matrix_clear(matrix);
    lp_matrix_reserve(matrix);
    build_and_pack_million(registry, matrix, catalogue);
    benchmark::DoNotOptimize(matrix.last_elements);
    if (matrix.last_elements != 1000000) state.SkipWithError("wrong element count");
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_BuildAndPackMillionNonZeros)->Unit(benchmark::kMillisecond);

// The same program into a new registry, catalogue and store each time, with
// nothing reserved: every array grows from empty (into memory the library
// kept from the last program).
void BM_BuildAndPackMillionNonZerosIntoNewStore(benchmark::State& state) {
  for (auto _ : state) {
    LpIndexRegistry registry;
    LpMatrix matrix;
    LpCatalogue catalogue;
    build_and_pack_million(registry, matrix, catalogue);
    benchmark::DoNotOptimize(matrix.last_elements);
    if (matrix.last_elements != 1000000) state.SkipWithError("wrong element count");
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_BuildAndPackMillionNonZerosIntoNewStore)->Unit(benchmark::kMillisecond);

}  // namespace
