// A bid matrix in vector form: one row of bid points per time step, all rows
// on the same ascending prices (read from the first row). The best-profit
// bid matrix is built on it.
#pragma once

#include <vector>

#include "records/market/bid_group.h"

class BidMatrix {
 public:
  std::vector<std::vector<BidPoint>> cells;

  int rows() const { return static_cast<int>(cells.size()); }
  // The number of cells of row r; throws TarqCoreException for a row the
  // matrix does not have.
  int price_dimension(int r) const;
  // Each cell's slope towards the next cell; the last cell keeps the slope
  // of the one before it (0 in a row of one cell).
  void update_slopes();
  // The removal cost of column a in every row: the end columns are never
  // removed, the others cost the triangle their point spans.
  void update_removal_cost(int a);
  void update_all_removal_costs();
  // Erases an inner column; its neighbours become support points joined by
  // a straight stretch. Throws TarqCoreException for an end column or one
  // beyond them.
  void remove_column(int a);
};
