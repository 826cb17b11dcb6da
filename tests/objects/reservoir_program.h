// A reservoir model with an empty program of the current iteration and the
// water-balance rows the run's construction pass makes before the steps,
// for tests of the reservoir builders; and short-hand to read the program.
#pragma once

#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp.h"
#include "records/object_ranges.h"
#include "tests/support/reservoir_model.h"

namespace tarq_test {

class ReservoirProgram : public ReservoirModel {
 protected:
  // An empty program on the current axis.
  void fresh_program() {
    lp_index_clear(&sys);
    lp_catalogue_clear(&sys);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
  }

  // The balance rows of every reservoir in scenario s, as the construction
  // pass makes them: inflow volumes per step, the start volume in step 0.
  void balance_rows(int s = 0) {
    LpBuilder lp(sys);
    for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(sys.object_tables.reservoirs)) {
      for (int t = 0; t < lp.step_count(); ++t) {
        const int row = lp.add(lp_row::kReservoirStorage, t, s, r);
        lp.set_sense(row, 'E');
        lp.set_rhs(row, lp.flow_to_volume(t, lp_value_or(reservoir.inflow.get(), t, s, 0.0)));
        if (t == 0) lp.add_to_rhs(row, reservoir_start_volume(reservoir));
      }
      lp.set_sense(lp.add(lp_row::kReservoirEndBalance, s, r), 'E');
    }
  }

  // A fresh program with the balance rows, then the reservoir builder at
  // every step of scenario 0.
  void build_all_steps() {
    fresh_program();
    balance_rows();
    const int steps = sys.time_resolution->step_count;
    for (int t = 0; t < steps; ++t) {
      for (ObjectRecord* record : reservoir_records(&sys)) reservoir_build_lp(sys, record, t, 0);
    }
  }

  LpBuilder lp() { return LpBuilder(sys); }
  LpMatrix& matrix() { return *sys.lp_matrix; }
  std::string program_fault() { return lp_check_program(sys); }
  int rows() const { return sys.lp_matrix->rows; }
  int columns() const { return sys.lp_matrix->columns; }
};

}  // namespace tarq_test
