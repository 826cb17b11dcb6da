// Solving a program that a test built by hand, through the real solver
// plug-in built with the library (TARQ_CPLEX_PLUGIN): the builders under
// test add their rows to columns the test made, and the optimum worked out
// by hand is read back.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"
#include "lp/solver/solver_binding.h"
#include "run/solve_call.h"

namespace tarq_test {

// Packs the program in the matrix store and solves it; the plug-in's
// status (at most 3 for an optimum).
inline int solve_by_plugin(tarq_sys& system) {
  system.dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
  system.settings->solver_log_name.clear();
  lp_matrix_pack(*system.lp_matrix);
  EXPECT_EQ(TARQ_load_solver_interface(&system), 0);
  return TARQ_call_solver(&system, 1);
}

inline double solved(const tarq_sys& system, int column) {
  return system.lp_problem->solution[static_cast<std::size_t>(column)];
}

}  // namespace tarq_test
