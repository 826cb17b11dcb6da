// The cut-order table of the extended cut format: which term of a cut line
// belongs to which module (and so which reservoirs) and which inflow series.
// Made anew by every CUTORDER section.
#pragma once

#include <vector>

struct CutOrderRow {
  int term = 0;           // 1-based position of the (coefficient, level) pair in a cut line
  int module = 0;         // module number of the reservoirs (reservoir name list)
  int inflow_series = 0;  // 1-based inflow position, 0 none
  int unused = 0;         // read and kept, not used
};

struct CutOrderTable {
  std::vector<CutOrderRow> rows;  // only rows whose term number is above 0
};
