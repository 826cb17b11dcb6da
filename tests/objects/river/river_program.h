// The river tests' program: a river model whose reservoirs are built at
// every step before the rivers, the river columns and rows by kind and
// tuple (scenario 0), and the coefficients of a row.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/river/river_lp.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/reservoir_program.h"
#include "tests/objects/river/river_model.h"

namespace tarq_test {

class RiverProgram : public RiverModelOn<ReservoirProgram> {
 protected:
  // Reservoir A above the river, B below it.
  tarq_river& between_reservoirs(const std::string& name = "R") {
    tarq_reservoir& above = reservoir("A");
    tarq_reservoir& below = reservoir("B");
    tarq_river& made = river(name);
    EXPECT_TRUE(connect(above, made));
    EXPECT_TRUE(connect(made, below));
    return made;
  }
  // The reservoirs' balance rows and terms at every step, then the rivers.
  void build() {
    build_all_steps();
    TARQ_rivers_build_lp(sys, 0);
  }

  int u(int t, int r = 0) { return lp().find(lp_col::kRiverUpstreamFlow, t, 0, r); }
  int d(int t, int r = 0) { return lp().find(lp_col::kRiverDownstreamFlow, t, 0, r); }
  int w(int r = 0) { return lp().find(lp_col::kRiverDelayedWater, 0, r); }
  int controlled(int t, int r = 0) { return lp().find(lp_col::kRiverControlledFlow, t, 0, r); }
  int upstream_row(int t, int r = 0) { return lp().find(lp_row::kRiverUpstreamFlow, t, 0, r); }
  int downstream_row(int t, int r = 0) { return lp().find(lp_row::kRiverDownstreamFlow, t, 0, r); }
  int delayed_row(int r = 0) { return lp().find(lp_row::kRiverSumDelayedWater, 0, r); }
  int storage_row(const tarq_reservoir* reservoir, int t) {
    return lp().find(lp_row::kReservoirStorage, t, 0, reservoir->reservoir_index);
  }

  // Every coefficient of a row by column.
  std::map<int, double> terms(int row) {
    std::map<int, double> found;
    const LpMatrix& m = matrix();
    for (int e = m.first_row_elements[static_cast<size_t>(row)]; e >= 0; e = m.next_in_row[static_cast<size_t>(e)]) {
      found[m.element_columns[static_cast<size_t>(e)]] += m.element_values[static_cast<size_t>(e)];
    }
    return found;
  }
  void expect_terms(int row, const std::map<int, double>& expected) {
    ASSERT_GE(row, 0);
    const std::map<int, double> found = terms(row);
    ASSERT_EQ(found.size(), expected.size()) << "row " << row;
    for (const auto& [column, value] : expected) {
      ASSERT_TRUE(found.count(column)) << "column " << column << " of row " << row;
      EXPECT_NEAR(found.at(column), value, 1e-12) << "column " << column << " of row " << row;
    }
  }
};

}  // namespace tarq_test
