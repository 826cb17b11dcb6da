// A system object with an hourly axis and a program written column by
// column, for the tests of the accounting of a solve: each column gets its
// kind, index tuple, cost and solution value, and the columns of a scenario
// are recorded as the run driver records them while it builds the scenario.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/scenario.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class AccountingModel : public ::testing::Test {
 protected:
  AccountingModel() { set_axis(3, 4, 1); }

  void SetUp() override { fresh_program(); }

  // n steps of `length` units of time unit `unit` (3 minutes, 4 hours, 5 days).
  void set_axis(int n, int unit, int length) {
    sys.time_resolution = uniform_axis(n, unit, length);
  }

  void fresh_program() {
    lp_index_clear(&sys);
    lp_catalogue_clear(&sys);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
    sys.scenario_first_column.clear();
    sys.scenario_end_column.clear();
    x.clear();
  }

  // Scenarios 1 .. n, scenario k with the given probability at every step
  // (none: no probability series).
  void scenarios(const std::vector<double>& probabilities) {
    for (int k = 1; k <= static_cast<int>(probabilities.size()); ++k) {
      tarq_scenario* scenario = TARQ_get_scenario(&sys, k);
      const double p = probabilities[static_cast<std::size_t>(k - 1)];
      if (p < 0.0) continue;
      scenario->probability = flat_series(p, sys.time_resolution->step_count);
    }
  }

  // The columns added between begin and end belong to scenario s.
  void begin_scenario(int s) {
    sys.scenario_first_column.resize(static_cast<std::size_t>(s) + 1, 0);
    sys.scenario_end_column.resize(static_cast<std::size_t>(s) + 1, 0);
    sys.scenario_first_column[static_cast<std::size_t>(s)] = sys.lp_matrix->columns;
  }
  void end_scenario(int s) { sys.scenario_end_column[static_cast<std::size_t>(s)] = sys.lp_matrix->columns; }

  // A column of `kind` at the tuple with its cost and solution value.
  template <typename... Values>
  int column(int kind, double cost, double value, Values... tuple) {
    const int c = lp_index_get_var(&sys, kind, tuple..., kLpTupleEnd);
    sys.lp_matrix->set_column(c, cost, 1e20, -1e20);
    x.resize(std::max(x.size(), static_cast<std::size_t>(c) + 1), 0.0);
    x[static_cast<std::size_t>(c)] = value;
    return c;
  }

  // The same with the tuple given as values.
  int column_at(int kind, double cost, double value, std::span<const int> tuple) {
    const int c = lp_index_add(&sys, true, kind, tuple, false);
    sys.lp_matrix->set_column(c, cost, 1e20, -1e20);
    x.resize(std::max(x.size(), static_cast<std::size_t>(c) + 1), 0.0);
    x[static_cast<std::size_t>(c)] = value;
    return c;
  }

  const double* solution() {
    x.resize(static_cast<std::size_t>(sys.lp_matrix->columns), 0.0);
    return x.data();
  }
  const double* costs() const { return sys.lp_matrix->costs.data(); }

  static std::unique_ptr<TimeSeries> flat_series(double value, int points, int y_unit = -1) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, -1, y_unit, points, false);
    for (int t = 0; t < points; ++t) {
      series->set_offset(t, t);
      series->set_value(t, 0, value);
    }
    return series;
  }
  // A series with one row of values per scenario.
  static std::unique_ptr<TimeSeries> rows_series(const std::vector<std::vector<double>>& rows, int y_unit = -1) {
    const int points = static_cast<int>(rows.front().size());
    auto series = std::make_unique<TimeSeries>(static_cast<int>(rows.size()), 0, 0, "20260301000000000", 4, 0, -1,
                                               y_unit, points, true);
    for (int s = 0; s < static_cast<int>(rows.size()); ++s) {
      for (int t = 0; t < points; ++t) {
        series->set_offset(t, t);
        series->set_value(t, s, rows[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)]);
      }
    }
    return series;
  }

  // A plant with its record in the plant table, and a generator connected
  // to it as the relation does.
  tarq_plant& plant(const std::string& name) { return *static_cast<tarq_plant*>(TARQ_plant_create(&sys, name)->object); }
  tarq_generator& generator(tarq_plant& p, const std::string& name) {
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    ObjectRelation relation(0, &p, sys.generators.back().get(), RELATION_STANDARD);
    EXPECT_TRUE(p.connect(relation));
    return *sys.generators.back();
  }

  double figure(const TARQ_OBJECTIVE& objective, const char* name) const {
    return objective.component_values[TARQ_objective_component_index(name)];
  }
  TARQ_OBJECTIVE& scenario_objective(int s) { return *sys.scenario_objectives[static_cast<std::size_t>(s)]; }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  std::vector<double> x;
};

}  // namespace tarq_test
