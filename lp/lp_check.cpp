// The program check over the matrix store, naming entries by the catalogue.
#include "lp/lp_check.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"

namespace {

using Fault = std::optional<std::string>;

// The LP name of a column or row; a column the registry did not create has
// no catalogue name and is named by its number.
std::string lp_name(const tarq_sys& system, bool is_column, int number) {
  // The substitute name shows the number counted from 0, unlike catalogue names, so "column 4" is
  // the fifth column.
  std::string name = system.lp_catalogue.name(is_column, number);
  if (name.empty()) name = fmt::format("{:s} {:d}", is_column ? "column" : "row", number);
  return name;
}

Fault column_values_fault(const tarq_sys& system, const LpMatrix& m, int c) {
  const double cost = m.costs[at(c)];
  const double lower = m.lower_bounds[at(c)];
  const double upper = m.upper_bounds[at(c)];
  const std::string name = lp_name(system, true, c);
  if (!std::isfinite(cost)) return fmt::format("column {:s} has the objective coefficient {}.", name, cost);
  // NaN has to be tested before the comparison below, since lower > upper is false when either
  // side is NaN and the column would pass. Infinite bounds are accepted here, unlike an infinite
  // cost.
  if (std::isnan(lower) || std::isnan(upper)) {
    return fmt::format("column {:s} has the bounds [{}, {}].", name, lower, upper);
  }
  if (lower > upper) return fmt::format("column {:s} has the lower bound {} above its upper bound {}.", name, lower, upper);
  return std::nullopt;
}

Fault element_fault(const tarq_sys& system, const LpMatrix& m, int e) {
  // e is the coefficient's position in the element arrays, whose parallel row and column entries
  // supply the two names for the message.
  const double value = m.element_values[at(e)];
  if (std::isfinite(value)) return std::nullopt;
  return fmt::format("row {:s} has the coefficient {} of column {:s}.", lp_name(system, false, m.element_rows[at(e)]),
                     value, lp_name(system, true, m.element_columns[at(e)]));
}

Fault row_fault(const tarq_sys& system, const LpMatrix& m, int r, const std::vector<std::int32_t>& allowed_empty) {
  const double rhs = m.right_hand_sides[at(r)];
  if (!std::isfinite(rhs)) return fmt::format("row {:s} has the right-hand side {}.", lp_name(system, false, r), rhs);
  // A first element of -1 means the row holds no coefficients. A stored coefficient of 0.0 still
  // counts as one, as just its presence is tested. The binary search needs allowed_empty in
  // ascending order, which first_fault provides.
  if (m.first_row_elements[at(r)] == -1 && !std::binary_search(allowed_empty.begin(), allowed_empty.end(), r)) {
    return fmt::format("row {:s} has no coefficient.", lp_name(system, false, r));
  }
  return std::nullopt;
}

Fault unused_column_fault(const tarq_sys& system, const LpMatrix& m, int c) {
  // Either a coefficient or a non-zero cost is enough to pass, so a column that appears in the
  // objective alone is accepted.
  if (m.first_column_elements[at(c)] != -1 || m.costs[at(c)] != 0.0) return std::nullopt;
  return fmt::format("column {:s} is in no row and has no objective coefficient.", lp_name(system, true, c));
}

// Stops at the first fault, so the order of the loops decides which one is reported. Unused
// columns come last: a column without coefficients but with a NaN bound is reported for its bound,
// and a faulty row is reported before an unused column.
Fault first_fault(const tarq_sys& system, const LpMatrix& m) {
  for (int c = 0; c < m.columns; ++c) {
    if (Fault fault = column_values_fault(system, m, c)) return fault;
  }
  for (int e = 0; e < m.elements; ++e) {
    if (Fault fault = element_fault(system, m, e)) return fault;
  }
  // Sorted in a copy because the matrix is const here and the builders add rows in any order.
  // Sorting once outside the loop keeps the lookup for each empty row cheap.
  std::vector<std::int32_t> allowed_empty = m.empty_rows;
  std::sort(allowed_empty.begin(), allowed_empty.end());
  for (int r = 0; r < m.rows; ++r) {
    if (Fault fault = row_fault(system, m, r, allowed_empty)) return fault;
  }
  for (int c = 0; c < m.columns; ++c) {
    if (Fault fault = unused_column_fault(system, m, c)) return fault;
  }
  return std::nullopt;
}

}  // namespace

std::string lp_check_program(const tarq_sys& system) {
  if (system.lp_matrix == nullptr) return {};
  // No fault becomes the empty text, which lp_check_after takes as the sign not to throw.
  return first_fault(system, *system.lp_matrix).value_or(std::string());
}

void lp_check_after(const tarq_sys& system, std::string_view after) {
  // Walks the whole program again on each call, so the cost of calling it after every builder
  // grows with the program built so far.
  const std::string fault = lp_check_program(system);
  if (!fault.empty()) throw TarqCoreException("The LP program is not sound after {:s}: {:s}", after, fault);
}
