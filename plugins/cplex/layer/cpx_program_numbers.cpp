// The numbers a program may hold. CLP stops the whole process on an
// assertion when an objective coefficient reaches 1e25 or is NaN, and a NaN
// or an infinity elsewhere gives a meaningless "optimal" answer; the copy
// routines refuse such a program with an error that names the place.
#include <cmath>
#include <cstdio>
#include <string>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

namespace {

std::string name_of(const char* const* names, int k, const char* prefix) {
  if (names != nullptr && names[k] != nullptr && names[k][0] != '\0') return names[k];
  return prefix + std::to_string(k + 1);
}

// Short enough for a message, exact enough to find the number again.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

bool coefficient_unfit(double value) {
  return std::isnan(value) || std::fabs(value) > TARQ_LAYER_LARGEST_COEFFICIENT;
}

// Bounds and right-hand sides at or beyond 1e20 are infinite by convention:
// a lower side of -infinity or an upper side of +infinity is no limit; the
// other way round no value can meet it.
bool lower_side_unfit(double value) { return std::isnan(value) || value >= CPX_INFBOUND; }
bool upper_side_unfit(double value) { return std::isnan(value) || value <= -CPX_INFBOUND; }

bool rhs_unfit(char sense, double rhs) {
  switch (sense) {
    case 'L':
      return upper_side_unfit(rhs);
    case 'G':
      return lower_side_unfit(rhs);
    default:  // 'E' and 'R' need a finite right-hand side
      return std::isnan(rhs) || std::fabs(rhs) >= CPX_INFBOUND;
  }
}

// The names are made only for a fault: the check runs over every column and
// row of every program copied in.
std::string column_fault(const ProgramNumbers& p, int j) {
  const auto column = [&p, j] { return name_of(p.colname, j, "x"); };
  if (p.objective != nullptr && coefficient_unfit(p.objective[j])) {
    return "Column " + column() + " has the objective coefficient " + number_text(p.objective[j]) + ".";
  }
  if (p.lb != nullptr && lower_side_unfit(p.lb[j])) {
    return "Column " + column() + " has the lower bound " + number_text(p.lb[j]) + ".";
  }
  if (p.ub != nullptr && upper_side_unfit(p.ub[j])) {
    return "Column " + column() + " has the upper bound " + number_text(p.ub[j]) + ".";
  }
  for (int k = p.matbeg[j]; k < p.matbeg[j] + p.matcnt[j]; ++k) {
    if (coefficient_unfit(p.matval[k])) {
      return "Row " + name_of(p.rowname, p.matind[k], "c") + " has the coefficient " + number_text(p.matval[k]) +
             " of column " + column() + ".";
    }
  }
  return {};
}

std::string row_fault(const ProgramNumbers& p, int i) {
  const auto row = [&p, i] { return name_of(p.rowname, i, "c"); };
  if (rhs_unfit(p.sense[i], p.rhs[i])) return "Row " + row() + " has the right-hand side " + number_text(p.rhs[i]) + ".";
  if (p.sense[i] == 'R' && (std::isnan(p.rngval[i]) || std::fabs(p.rngval[i]) >= CPX_INFBOUND)) {
    return "Row " + row() + " has the range " + number_text(p.rngval[i]) + ".";
  }
  return {};
}

}  // namespace

std::string unfit_number(const ProgramNumbers& program) {
  for (int j = 0; j < program.numcols; ++j) {
    if (std::string fault = column_fault(program, j); !fault.empty()) return fault;
  }
  for (int i = 0; i < program.numrows; ++i) {
    if (std::string fault = row_fault(program, i); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace cpx_layer
