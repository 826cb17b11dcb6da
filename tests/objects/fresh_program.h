// An empty program of the current iteration on the system's time axis, for
// tests that call LP builders directly.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "engine/lp_index_registry.h"
#include "engine/lp_matrix.h"

namespace tarq_test {

inline void fresh_program(tarq_sys& system) {
  lp_index_clear(&system);
  lp_catalogue_clear(&system);
  system.lp_matrix = std::make_unique<LpMatrix>();
  ASSERT_EQ(TARQ_size_lp_matrix(*system.lp_matrix, system), 0);
}

}  // namespace tarq_test
