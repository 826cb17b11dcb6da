// The best-profit bid matrix in row form: one price axis, and per row only
// the support points its curve gives (column and volume). Every other cell
// lies on the straight stretch between the support points around it, or
// carries the nearest support volume beyond them, and is worked out when it
// is read, by the very arithmetic the full matrix fills it with
// (bp_fill_bid_matrix). A row has a few dozen support points while the axis
// holds every price of every row, so the full matrix grows with the square
// of the horizon and this form with the horizon.
#pragma once

#include <vector>

#include "bidding/bid_matrix/full_bid_matrix.h"
#include "bidding/bid_matrix/best_profit_matrix_fill.h"

class SparseBidMatrix {
 public:
  using Support = BidSupport;

  // `starting_volumes`: per row, the volume below its first support point
  // (bp_bid_row_starting_volume).
  SparseBidMatrix(std::vector<double> prices, std::vector<std::vector<Support>> rows,
                  std::vector<double> starting_volumes);

  int rows() const { return static_cast<int>(rows_.size()); }
  int columns() const { return static_cast<int>(prices_.size()); }
  double price(int k) const { return prices_[static_cast<std::size_t>(k)]; }
  // Row r's support points, ascending by column.
  const std::vector<Support>& supports(int r) const { return rows_[static_cast<std::size_t>(r)]; }
  // Row r's volume below its first support point.
  double starting_volume(int r) const { return starting_volumes_[static_cast<std::size_t>(r)]; }
  // Whether row r steps up into its first support point: then it bends at
  // the column below that point too.
  bool steps_into_first_support(int r) const;

  // The volume of row r at column k, and the cell's slope towards the next
  // support point (0 outside the supported stretch), as the full matrix
  // holds them.
  double volume(int r, int k) const;
  double slope(int r, int k) const;
  // The volumes of row r at three columns b < k < a, found in one search.
  void volumes(int r, const int (&columns)[3], double (&out)[3]) const;

  // The full matrix of the given columns (ascending): each cell's price and
  // volume; supports active.
  BidMatrix cells_of(const std::vector<int>& columns) const;

 private:
  // The stretch of row r that holds column k: the first support point above
  // k (the row's support count when none is), with the one at or below it.
  std::size_t stretch_end(const std::vector<Support>& row, int k) const;
  // The volume at column k in the stretch that ends at support `end`.
  double volume_in(int r, std::size_t end, int k) const;

  std::vector<double> prices_;
  std::vector<std::vector<Support>> rows_;
  std::vector<double> starting_volumes_;
  // Per row, the slope of each stretch from a support point to the next,
  // worked out once.
  std::vector<std::vector<double>> slopes_;
};

// The matrix bp_fill_bid_matrix fills, in row form: the support points of
// row r are the columns that the points of curve r fill (the largest volume
// of the points at one column). Throws as bp_fill_bid_matrix does.
SparseBidMatrix bp_fill_sparse_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices);

// The columns that remain when bid_matrix_reduce_columns reduces the full
// matrix of this one to `columns` (ascending): the same removals. A
// column's cost is summed over the rows whose line bends there, and removing
// it bends those rows at its two neighbours instead, so each removal touches
// those rows alone. Where the cheapest columns' costs lie within the
// rounding residues that the straight rows add to the full matrix's sums
// (columns of equal cost, which the full matrix tells apart by those
// residues alone), their costs are summed over every row as the full matrix
// sums them. O(S·log P + N·log N + T·R·log P) for S support points, P
// points a row, N columns, R rows and T such near ties; the full matrix
// costs O(R·N). A volume or price that is not finite reaches every row's
// sum in the full matrix: such a matrix is reduced as the full matrix.
// Throws TarqCoreException for a matrix without rows.
std::vector<int> sparse_bid_matrix_reduced_columns(const SparseBidMatrix& matrix, int columns);
