// The program of tunnel networks as the tests build it: an empty program
// with each reservoir's balance row and storage column, the generators'
// discharge columns of a step, and each network loaded, solved and built at
// a step as the run does in its first program.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/tunnel/tunnel_network_lp.h"
#include "records/object_ranges.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/fresh_program.h"

namespace tarq_test {

inline constexpr double kHourOfOneFlow = 0.0036;  // Mm3 that 1 m3/s gives over an hour
inline constexpr double kLargestTurbineFlow = 25.0;

class TunnelProgram : public TunnelModel {
 protected:
  TunnelProgram() { sys.test_model = 1; }

  // Gives the generator a turbine curve reaching kLargestTurbineFlow.
  static tarq_generator& turbine(tarq_generator& g) {
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{5.0, kLargestTurbineFlow},
                                                std::vector<double>{80.0, 90.0}, 108, 103, 50.0));
    return g;
  }

  // An empty program with what the reservoir builder gives the tunnel terms
  // at every step: each reservoir's balance row holding its storage column.
  void program() {
    fresh_program(sys);
    LpBuilder lp(sys);
    const ObjectRecordTable& reservoirs = sys.object_tables.reservoirs;
    for (int t = 0; t < lp.step_count(); ++t) {
      for (int r = 0; r < reservoirs.count; ++r) {
        const int row = lp.add(lp_row::kReservoirStorage, t, 0, r);
        lp.set_sense(row, 'E');
        const int storage = lp.add(lp_col::kReservoirStorage, t, 0, r);
        lp.set_bounds(storage, 0.0, 10.0);
        lp.add_element(row, storage, 1.0);
      }
    }
  }

  // What the plant builder gives the tunnel terms at step t: each
  // generator's discharge column.
  void plant_columns(int t) {
    LpBuilder lp(sys);
    for (const auto& [p, record, plant] : entries_of<const tarq_plant>(sys.object_tables.plants)) {
      for (std::size_t g = 0; g < plant.generators.size(); ++g) {
        lp.set_bounds(lp.find_or_add(lp_col::kGeneratorSumDischarge, t, 0, p, g), 0.0, kLargestTurbineFlow);
      }
    }
  }

  // Loads and solves every network for step t as the run does in the first
  // program, then builds the networks' terms.
  void build(int t) {
    plant_columns(t);
    for (auto& net : sys.tunnel_networks) {
      TARQ_build_tunnel_networks(sys, *net, t, 0);
      TARQ_solve_tunnel_network(sys, *net);
      tunnel_network_write_results(sys, *net, 0, t);
      TARQ_tunnel_network_lp(sys, *net, t, 0);
    }
  }
  void build_all() {
    for (int t = 0; t < sys.time_resolution->step_count; ++t) build(t);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  LpMatrix& matrix() { return *sys.lp_matrix; }
  template <typename Kind, typename... Values>
  int col(Kind kind, Values... tuple) {
    const int column = lp().find(kind, tuple...);
    EXPECT_GE(column, 0);
    return column;
  }
  template <typename Kind, typename... Values>
  int row(Kind kind, Values... tuple) {
    const int found = lp().find(kind, tuple...);
    EXPECT_GE(found, 0);
    return found;
  }
  bool has(int r, int c) { return matrix().find_element_id(r, c) >= 0; }
  double coef(int r, int c) { return matrix().find_element(r, c); }
  // The row's coefficients.
  int width(int r) {
    int n = 0;
    for (std::size_t e = 0; e < matrix().element_rows.size(); ++e) n += matrix().element_rows[e] == r ? 1 : 0;
    return n;
  }
  // Whether the row holds at the point x (one value per column).
  bool holds(int r, const std::vector<double>& x) {
    double activity = 0.0;
    for (std::size_t e = 0; e < matrix().element_rows.size(); ++e) {
      if (matrix().element_rows[e] != r) continue;
      activity += matrix().element_values[e] * x[static_cast<std::size_t>(matrix().element_columns[e])];
    }
    const double rhs = matrix().get_rhs(r);
    const char sense = matrix().get_row_sense(r);
    constexpr double kTolerance = 1e-7;
    if (sense == 'G') return activity >= rhs - kTolerance;
    if (sense == 'L') return activity <= rhs + kTolerance;
    return std::abs(activity - rhs) <= kTolerance;
  }
};

}  // namespace tarq_test
