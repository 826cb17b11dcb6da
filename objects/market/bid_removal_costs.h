// What deleting a price column of a bid matrix costs: the area of the
// triangle that the column's point spans with its neighbours, that is the
// volume-times-price error made by drawing the curve straight past it.
#pragma once

#include <vector>

struct BidPoint;

// The removal cost the end columns carry: they are never removed.
inline constexpr double kBidEndColumnCost = 100000.0;

// The area of the triangle spanned by the points (price, volume) before,
// at and after a column.
double bid_triangle_area(double price_before, double price_here, double price_after, double volume_before,
                         double volume_here, double volume_after);

// The triangle cost of column j (0 < j < n - 1) of a row, with the prices
// of `prices_row` (the first row holds the prices of all rows).
double bid_triangle_cost(const std::vector<BidPoint>& prices_row, const std::vector<BidPoint>& row, int j);

// Sets the removal cost of column j in every row: kBidEndColumnCost for an
// end column; else the triangle cost when the point holds a result and the
// curve bends there (the slopes on both sides differ by 1e-4 or more), 0
// otherwise (a point on a straight stretch loses nothing).
void bid_removal_costs_of_column(std::vector<std::vector<BidPoint>>& rows, int j);

// That rule for an inner point `here` between `before` and `after`, at the
// prices the points of the price row give for the three columns.
double bid_point_removal_cost(const BidPoint& price_before, const BidPoint& price_here, const BidPoint& price_after,
                              const BidPoint& before, const BidPoint& here, const BidPoint& after);
