// What the production-group and volume-constraint tests share: a handle
// whose objects are made and related as a host makes them, an empty program
// on an axis of equal steps, columns made by hand, and a solve of that
// program through the real solver plug-in (TARQ_CPLEX_PLUGIN).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "lp/solver/solver_binding.h"
#include "run/solve_call.h"
#include "tests/support/fresh_program.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class GroupProgram : public testing::Test {
 protected:
  void TearDown() override { TarqFree(lib_); }

  tarq_sys& sys() const { return *lib_->core; }
  LpBuilder lp() const { return LpBuilder(sys()); }

  // `steps` steps of `length` units (unit::MINUTE or unit::HOUR), with an empty
  // program.
  void axis(int steps, int length = 1, int unit = unit::HOUR) {
    sys().time_resolution = uniform_axis(steps, unit, length);
    fresh_program(sys());
  }

  template <typename T>
  T& create(const char* type, const char* name) {
    EXPECT_TRUE(lib_->CreateObject(type, name).has_value()) << type << " " << name;
    return *static_cast<T*>(lib_->FindObject(type, name));
  }
  // A standard relation from the first object to the second; whether it was
  // made.
  bool relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    const auto index = [&](const char* type, const char* name) {
      return *lib_->FindObjectIndex(*lib_->FindObjectTypeIndex(type), name);
    };
    return lib_->AddStandardRelation(index(from_type, from), index(to_type, to)) == 1;
  }

  // A series of scenario 0 with one point per step.
  static std::unique_ptr<TimeSeries> steps_of(const std::vector<double>& values) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1,
                                               static_cast<int32_t>(values.size()), false);
    series->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
    return series;
  }

  // A column of `kind` made by hand with its bounds and cost.
  template <int N, typename... Values>
  int hand_column(LpColumnKind<N> kind, double lower, double upper, double cost, Values... tuple) {
    LpBuilder builder = lp();
    const int column = builder.find_or_add(kind, tuple...);
    builder.set_column(column, cost, upper, lower);
    return column;
  }

  // Solves the program through the plug-in built with the library; false
  // when the solve failed.
  bool solve() {
    sys().dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
    sys().settings->solver_log_name.clear();
    lp_matrix_pack(*sys().lp_matrix);
    if (TARQ_load_solver_interface(&sys()) != 0) return false;
    return TARQ_call_solver(&sys(), 1) <= 3;
  }
  double solved(int column) const { return sys().lp_problem->solution[static_cast<std::size_t>(column)]; }
  double objective() const { return sys().lp_problem->objective_value; }

  // The row's sense and its number of coefficients.
  char sense(int row) const { return sys().lp_matrix->get_row_sense(row); }
  int coefficients(int row) const {
    int count = 0;
    lp_matrix_row_columns(sys(), row, &count);
    return count;
  }

  TarqSystem* lib_ = TarqInit(true, true);
};

}  // namespace tarq_test
