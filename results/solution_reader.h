// Reading one solved program for the post-processing: the value of a column
// found by kind and index tuple, its cost times its value, and the sums of
// either over a wildcard query. A column that does not exist reads 0, or
// nothing through the optional forms, so that a result it would give stays
// unwritten.
#pragma once

#include <optional>

#include "lp/lp_build.h"

class tarq_sys;

class SolutionReader {
 public:
  // x holds one value per column of the program of the current iteration.
  SolutionReader(tarq_sys& system, const double* x) : lp_(system), x_(x) {}

  const LpBuilder& lp() const { return lp_; }
  tarq_sys& system() const { return lp_.system(); }
  const double* x() const { return x_; }

  // x of a column number; 0 for -1 (no column).
  double at(int column) const { return column < 0 ? 0.0 : x_[column]; }
  // Objective coefficient times x of a column number; 0 for -1.
  double cost_times_value(int column) const { return column < 0 ? 0.0 : lp_.get_cost(column) * x_[column]; }

  template <int N, typename... Values>
  int column(LpColumnKind<N> kind, Values... tuple) const {
    return lp_.find(kind, tuple...);
  }
  template <int N, typename... Values>
  double value(LpColumnKind<N> kind, Values... tuple) const {
    return at(lp_.find(kind, tuple...));
  }
  template <int N, typename... Values>
  std::optional<double> value_if(LpColumnKind<N> kind, Values... tuple) const {
    const int c = lp_.find(kind, tuple...);
    return c < 0 ? std::nullopt : std::optional<double>(x_[c]);
  }
  template <int N, typename... Values>
  double cost_value(LpColumnKind<N> kind, Values... tuple) const {
    return cost_times_value(lp_.find(kind, tuple...));
  }
  template <int N, typename... Values>
  std::optional<double> cost_value_if(LpColumnKind<N> kind, Values... tuple) const {
    const int c = lp_.find(kind, tuple...);
    return c < 0 ? std::nullopt : std::optional<double>(cost_times_value(c));
  }
  // Sums over the columns a pattern (kLpAny for any value) matches.
  template <int N, typename... Values>
  double sum_values(LpColumnKind<N> kind, Values... pattern) const {
    double sum = 0.0;
    for (const auto record : lp_.query(kind, pattern...)) sum += x_[record.number];
    return sum;
  }
  template <int N, typename... Values>
  double sum_cost_values(LpColumnKind<N> kind, Values... pattern) const {
    double sum = 0.0;
    for (const auto record : lp_.query(kind, pattern...)) sum += cost_times_value(record.number);
    return sum;
  }

 private:
  LpBuilder lp_;
  const double* x_;
};
