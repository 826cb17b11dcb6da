// An empty program of the current iteration on the system's time axis, the
// start of every benchmark that calls LP builders directly.
#pragma once

#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"

namespace tarq_bench {

inline void empty_program(tarq_sys& sys) { lp_start_empty_program(sys); }

}  // namespace tarq_bench
