// The plant rows that sum a quantity over the plant's units: each column of
// one unit kind at (t, s, plant) enters a row with the same coefficient.
#pragma once

#include <vector>

#include "lp/lp_build.h"

// The columns of `kind` at (t, s, p, any unit), in unit order.
std::vector<int> plant_unit_columns(const LpBuilder& lp, LpColumnKind<4> kind, int t, int s, int p);

// Adds `coefficient` on every such column in `row`; the number of columns.
int plant_unit_terms(LpBuilder& lp, int row, LpColumnKind<4> kind, int t, int s, int p, double coefficient);
