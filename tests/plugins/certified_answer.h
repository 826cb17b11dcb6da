// Checks a layer answer from outside: reads the status and its certificate
// through the layer's routines and proves it with the certificate checks
// against the test's own copy of the program.
#pragma once

#include <string>
#include <vector>

#include "plugins/cplex/layer/cpx_certificate.h"
#include "tests/plugins/small_lp.h"

namespace tarq_test {

// The program of a SmallLp in the form the checks read.
struct ProgramData {
  explicit ProgramData(const SmallLp& p) {
    const ColumnForm f = column_form(p);
    starts = f.matbeg;
    lengths = f.matcnt;
    index = f.matind;
    value = f.matval;
    for (size_t i = 0; i < p.rhs.size(); ++i) {
      const char s = p.sense[i];
      row_lower.push_back(s == 'L' ? -CPX_INFBOUND : p.rhs[i]);
      row_upper.push_back(s == 'G' ? CPX_INFBOUND : p.rhs[i]);
    }
    view = {p.num_rows(),      p.num_cols(),      p.objsense == CPX_MAX ? -1.0 : 1.0,
            p.obj.data(),      p.lb.data(),       p.ub.data(),
            row_lower.data(),  row_upper.data(),  starts.data(),
            lengths.data(),    index.data(),      value.data()};
  }
  ProgramData(const ProgramData&) = delete;
  ProgramData& operator=(const ProgramData&) = delete;

  std::vector<double> row_lower, row_upper, value;
  std::vector<int> starts, lengths, index;
  cpx_layer::ProgramView view;
};

// "" when the LP answer of lp is proven for the program p, else what failed.
inline std::string unproven_lp_answer(CPXENVptr env, CPXLPptr lp, const SmallLp& p) {
  const ProgramData data(p);
  const auto n = static_cast<size_t>(p.num_cols());
  const auto m = static_cast<size_t>(p.num_rows());
  std::vector<double> x(n), pi(m), dj(n), certificate;
  double objective = 0.0;
  const int status = CPXgetstat(env, lp);
  switch (status) {
    case CPX_STAT_OPTIMAL:
      if (CPXsolution(env, lp, nullptr, &objective, x.data(), pi.data(), nullptr, dj.data()) != 0) {
        return "no solution";
      }
      return cpx_layer::check_optimal(data.view, x, pi, &dj, objective).failed;
    case CPX_STAT_INFEASIBLE:
      certificate.assign(m, 0.0);
      if (tarq_layer_farkas(env, lp, certificate.data()) != 0) certificate.clear();
      return cpx_layer::check_farkas(data.view, certificate).failed;
    case CPX_STAT_UNBOUNDED:
      certificate.assign(n, 0.0);
      if (CPXsolution(env, lp, nullptr, nullptr, x.data(), nullptr, nullptr, nullptr) != 0) return "no point";
      if (tarq_layer_primal_ray(env, lp, certificate.data()) != 0) return "no ray";
      return cpx_layer::check_primal_ray(data.view, x, certificate).failed;
    case CPX_STAT_INForUNBD:
      certificate.assign(n, 0.0);
      if (tarq_layer_primal_ray(env, lp, certificate.data()) == 0 &&
          cpx_layer::check_recession(data.view, certificate).proven()) {
        return "";
      }
      certificate.assign(m, 0.0);
      if (tarq_layer_farkas(env, lp, certificate.data()) != 0) certificate.clear();
      return cpx_layer::check_farkas(data.view, certificate).failed;
    default:
      return "status " + std::to_string(status) + " claims no answer";
  }
}

}  // namespace tarq_test
