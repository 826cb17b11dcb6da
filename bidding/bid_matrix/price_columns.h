// Changing the price columns of a bid matrix: resampling it on other
// prices, merging nearly equal prices, and reducing it to a number of
// columns by dropping the columns whose loss changes the bids least.
#pragma once

#include <vector>

#include "bidding/bid_matrix/full_bid_matrix.h"

class SparseBidMatrix;

// A matrix of the same rows on the prices (ascending): each row's volume at
// a price read off the straight stretch of the source row that reaches it
// (the end volumes outside the source prices). Every cell is active; the
// slopes join the new cells, the last one keeps 0.
BidMatrix bid_matrix_interpolate_prices(const BidMatrix& matrix, const std::vector<double>& prices);
BidMatrix bid_matrix_interpolate_prices(const SparseBidMatrix& matrix, const std::vector<double>& prices);

// A matrix of the same rows on the kept prices (ascending, taken from the
// source columns): a kept price carries the volume of the source column just
// below the next kept price, so that it speaks for every price it stands
// for; the last one the last source volume. Every cell is active.
BidMatrix bid_matrix_merge_prices(const BidMatrix& matrix, const std::vector<double>& prices);
BidMatrix bid_matrix_merge_prices(const SparseBidMatrix& matrix, const std::vector<double>& prices);

// Removes inner columns until at most `columns` remain: each time the one
// whose removal costs, summed over the rows, are least (the lowest column on
// ties; sums of 1e20 or more, and ones that are not numbers, never count).
// The end columns always stay. Throws TarqCoreException for a matrix
// without rows or with rows of different lengths.
//
// Removing a column changes the removal costs of its two neighbours only, so
// the sums are kept in a heap and the columns in a chain, and the rows are
// compacted once at the end: O(R·N + K·(R + log N)) for R rows, N columns
// and K removals, where removing column by column from the rows costs
// O(K·R·N).
void bid_matrix_reduce_columns(BidMatrix& matrix, int columns);
