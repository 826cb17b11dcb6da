// The terms of a program row summed per column, and the check of a row's
// sense, right-hand side and every term, for tests of LP builders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"

namespace tarq_test {

using RowTerms = std::map<int, double>;

// Coefficient per column of row r (a column entered twice counts once,
// with its summed coefficient).
inline RowTerms row_terms(tarq_sys& sys, int r) {
  const LpBuilder lp(sys);
  RowTerms found;
  int count = 0;
  const std::int32_t* columns = lp_matrix_row_columns(sys, r, &count);
  const std::vector<int> listed(columns, columns + count);
  for (const int column : listed) found[column] += lp.find_element(r, column);
  return found;
}

// Row r has the sense, right-hand side and exactly the expected terms.
inline void expect_row_terms(tarq_sys& sys, int r, char sense, double rhs, const RowTerms& expected,
                             double tolerance) {
  ASSERT_GE(r, 0);
  const LpBuilder lp(sys);
  EXPECT_EQ(sys.lp_matrix->get_row_sense(r), sense);
  EXPECT_DOUBLE_EQ(lp.get_rhs(r), rhs);
  const RowTerms found = row_terms(sys, r);
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [column, value] : expected) {
    ASSERT_TRUE(found.count(column)) << column;
    EXPECT_NEAR(found.at(column), value, tolerance) << column;
  }
}

}  // namespace tarq_test
