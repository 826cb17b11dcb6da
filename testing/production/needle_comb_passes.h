// The passes a unit check makes over a generator's turbine curves: one with
// its own curves, or, for a Pelton generator without curves of its own, one
// per needle combination with that combination's curves and limits lent to
// it.
#pragma once

#include <algorithm>
#include <cstddef>

#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"

// Runs pass(-1) once, or pass(i) with needle combination i (from 0) lent,
// for every needle combination the generator counts and has; each is given
// back after its pass, so the generator leaves as it came.
template <typename Pass>
void TARQ_check_each_curve_pass(tarq_generator& generator, Pass pass) {
  int count = 0;
  if (!TARQ_generator_needle_comb_count(generator, &count)) {
    pass(-1);
    return;
  }
  const std::size_t passes = std::min(static_cast<std::size_t>(std::max(count, 0)), generator.needle_combs.size());
  for (std::size_t i = 0; i < passes; ++i) {
    LentNeedleCombs lent;
    lent.lend(generator, static_cast<int>(i));
    pass(static_cast<int>(i));
  }
}
