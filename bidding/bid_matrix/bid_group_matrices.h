// Bid matrices of bid groups, plants and the whole system, formed from the
// groups' bid curves, reduced to a requested number of price columns by
// removing the columns whose loss changes the curves least, and written as
// "t\p" text files (a header of prices, then a row of volumes per step).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/market/bid_group.h"

class TARQ_MULTI_MARKET;
class tarq_plant;
class tarq_sys;

using BidRows = std::vector<std::vector<BidPoint>>;

// Removes inner column c of the group's rows and curves; a removed point
// that held a result leaves its neighbours as support points joined by a
// straight stretch. Throws TarqCoreException for an end column.
void bid_group_remove_column(tarq_sys* system, tarq_bid_group& group, int c);
// Removes the inner column whose removal costs least over all rows (the
// first on ties; sums of 1e20 or more never count) until at most
// `requested` columns remain or only the end columns are left, as
// bid_group_remove_column would one by one; "reduction_cost" sums the costs
// paid. Throws TarqCoreException for rows of different lengths.
void bid_group_reduce_columns(tarq_sys* system, tarq_bid_group& group, int requested);

// A plant's own matrix of m rows from model step `start` over the prices;
// none (after message 3330) when a scenario's price is none of them.
std::optional<BidRows> bid_plant_matrix(tarq_sys* system, const tarq_plant& plant, int start, int m,
                                        const std::vector<double>& prices, const TARQ_MULTI_MARKET* market);

// Where a price lies among the columns: -1 at or below the first, the
// column count at or above the last, else the last column strictly below.
int bid_segment_index(const std::vector<double>& columns, double x);

// The prices that remain of the groups' summed matrix reduced to
// `requested` columns (when 2 < requested < the column count), with their
// segment indices among the first group's sorted prices.
struct BidPriceSelection {
  std::vector<double> prices;
  std::vector<int> segments;
};
BidPriceSelection build_system_bid_matrix(tarq_sys* system, int requested);

// The group's matrix of all columns to `unreduced_path` and, when
// 1 < requested < the column count, reduced to `reduced_path`. The reduction
// works on a copy: the group keeps the curves, column count and reduction
// cost of its run, whatever matrix was written and in which order. Returns 0
// or the kind of message 3460 for a file that cannot be written.
int write_bid_group_matrices(tarq_sys* system, const tarq_bid_group& group, int requested,
                             const std::string& reduced_path, const std::string& unreduced_path);
// The plants' matrices summed into "unreduced_system_bid_matrix.txt" and, at
// the prices the groups' reduction keeps, "system_bid_matrix.txt".
int write_bid_matrices(tarq_sys* system, int requested);
// Per plant "unreduced_<plant>_bid_matrix.txt" and, at the system's prices,
// "<plant>_bid_matrix.txt". A plant whose matrix fails gets no files.
int write_plant_bid_matrices(tarq_sys* system, int requested);

// The rows' volumes under the prices of their first row, rows numbered from
// step s0. Returns 0, or the kind of message 3460 when the file cannot be
// opened.
int TARQ_write_bid_matrix_file(tarq_sys* system, const std::string& path, const BidRows& rows, int s0);
// The rows' volumes at the given prices, read off the straight stretch of
// each price's segment (the end volumes outside the columns).
int TARQ_write_bid_matrix_file_at_prices(tarq_sys* system, const std::string& path, const BidRows& rows, int s0,
                                         const std::vector<int>& segments, const std::vector<double>& prices);

// Whether a model object's name can be part of a file name in the working
// folder: no '/', '\' or "..".
bool bid_file_name_is_safe(const std::string& name);

// Why a bid group without plants gets no bid, as the reason of message 3331.
std::string bid_group_without_plants_text(const std::string& group);
