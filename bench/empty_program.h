// An empty program of the current iteration on the system's time axis, the
// start of every benchmark that calls LP builders directly.
#pragma once

#include <memory>

#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "engine/lp_index_registry.h"
#include "engine/lp_matrix.h"

namespace tarq_bench {

inline void empty_program(tarq_sys& sys) {
  lp_index_clear(&sys);
  lp_catalogue_clear(&sys);
  sys.lp_matrix = std::make_unique<LpMatrix>();
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
}

}  // namespace tarq_bench
