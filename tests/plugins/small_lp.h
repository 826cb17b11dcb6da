// Small programs in the CPX column form for the solver layer and plug-in
// tests, written row by row for readability.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plugins/cplex/layer/cpx_layer.h"

namespace tarq_test {

struct SmallLp {
  SmallLp() = default;
  SmallLp(int objsense_, std::vector<double> obj_, std::vector<double> lb_, std::vector<double> ub_,
          std::vector<std::vector<double>> rows_, std::string sense_, std::vector<double> rhs_)
      : objsense(objsense_), obj(std::move(obj_)), lb(std::move(lb_)), ub(std::move(ub_)), rows(std::move(rows_)),
        sense(std::move(sense_)), rhs(std::move(rhs_)) {}

  int objsense = CPX_MIN;
  std::vector<double> obj;
  std::vector<double> lb;
  std::vector<double> ub;
  std::vector<std::vector<double>> rows;  // dense coefficients per row
  std::string sense;
  std::vector<double> rhs;
  std::string ctype;  // empty for an LP
  std::vector<std::string> col_names;
  std::vector<std::string> row_names;

  int num_cols() const { return static_cast<int>(obj.size()); }
  int num_rows() const { return static_cast<int>(rows.size()); }
};

// Column form with room left between the columns (matbeg/matcnt with gaps),
// as the library hands it over.
struct ColumnForm {
  std::vector<int> matbeg;
  std::vector<int> matcnt;
  std::vector<int> matind;
  std::vector<double> matval;
  std::vector<std::string> col_names;
  std::vector<std::string> row_names;
  std::vector<const char*> col_name_ptrs;
  std::vector<const char*> row_name_ptrs;
};

inline ColumnForm column_form(const SmallLp& p) {
  ColumnForm f;
  for (int j = 0; j < p.num_cols(); ++j) {
    f.matbeg.push_back(static_cast<int>(f.matind.size()));
    int count = 0;
    for (int i = 0; i < p.num_rows(); ++i) {
      const double v = p.rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (v == 0.0) continue;
      f.matind.push_back(i);
      f.matval.push_back(v);
      ++count;
    }
    f.matcnt.push_back(count);
    f.matind.push_back(-1);  // unused room after each column
    f.matval.push_back(0.0);
  }
  f.col_names = p.col_names;
  f.row_names = p.row_names;
  for (const std::string& n : f.col_names) f.col_name_ptrs.push_back(n.c_str());
  for (const std::string& n : f.row_names) f.row_name_ptrs.push_back(n.c_str());
  return f;
}

// Copies the program (and column types) into a layer problem; 0 on success.
inline int copy_into(CPXENVptr env, CPXLPptr lp, const SmallLp& p) {
  ColumnForm f = column_form(p);
  int status = CPXcopylpwnames(env, lp, p.num_cols(), p.num_rows(), p.objsense, p.obj.data(), p.rhs.data(),
                               p.sense.data(), f.matbeg.data(), f.matcnt.data(), f.matind.data(),
                               f.matval.data(), p.lb.data(), p.ub.data(), nullptr,
                               f.col_names.empty() ? nullptr : f.col_name_ptrs.data(),
                               f.row_names.empty() ? nullptr : f.row_name_ptrs.data());
  if (status == 0 && !p.ctype.empty()) status = CPXcopyctype(env, lp, p.ctype.data());
  return status;
}

// 8 columns, 12 rows, column 0 free: infeasible. The dual simplex proves it,
// and CLP's barrier with crossover on it next ends the process (SIGABRT in
// Debian's build); without crossover it calls the program optimal.
inline SmallLp free_column_infeasible_lp() {
  constexpr double inf = CPX_INFBOUND;
  return {CPX_MIN,
          {6, -4, -1, 6, -7, 0, 0, -9},
          {-inf, 0, 0, 0, 0, 0, 0, 0},
          {inf, 14, 5, 10, 11, 7, 8, 2},
          {{-2, 0, 0, 0, 5, 0, 0, -5},
           {-8, 0, -5, 0, 0, 0, 4, 5},
           {-8, -3, 0, 0, 0, -8, 0, 0},
           {2, 6, 0, 0, 0, 0, 0, -8},
           {0, 0, -2, 0, -1, 0, 0, -3},
           {0, 0, 0, 0, 0, 0, 0, 0},
           {-2, -7, 0, 0, -2, 0, 0, 0},
           {-6, -9, 0, 6, 0, 4, 0, 0},
           {9, 3, -8, 0, 2, 0, 0, 1},
           {9, 0, 0, -2, 0, 0, 0, 0},
           {0, 0, 0, 0, 1, 0, 7, 0},
           {0, -1, 0, 0, 0, 0, 3, 0}},
          "EGEGLLLLELGE",
          {-6, -27, 12, 21, 18, 3, -15, 15, 3, -24, -12, 12}};
}

}  // namespace tarq_test
