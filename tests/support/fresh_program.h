// An empty program of the current iteration on the system's time axis, for
// tests that call LP builders directly.
#pragma once

#include <gtest/gtest.h>

#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"

namespace tarq_test {

inline void fresh_program(tarq_sys& system) { ASSERT_EQ(lp_start_empty_program(system), 0); }

}  // namespace tarq_test
