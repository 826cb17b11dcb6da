// Whether two first programs are one program listed in another order. The
// YAML and section writers group a model's connections by the object they
// lead to, so a copy can connect (and so build) gates or units in another
// order than the model did: the same columns and rows, numbered otherwise.
#pragma once

#include "tests/support/first_program.h"

namespace sweeps {

// True when a one-to-one renumbering of the columns and rows could turn one
// program into the other: each column is known by its kind (its name less
// the number), cost, bounds, type and the rows it stands in; each row by its
// sense, right-hand side and the columns in it. Figures are compared to nine
// significant digits.
bool same_program_in_another_order(const tarq_test::FirstProgram& a, const tarq_test::FirstProgram& b);

}  // namespace sweeps
