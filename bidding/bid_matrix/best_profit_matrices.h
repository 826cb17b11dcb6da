// Bid matrices from best-profit curves ("print bp_bid_matrix"): per step the
// plants' marginal-cost curves ("best_profit_mc") are summed, the sums laid
// on one price axis, the axis optionally resampled on whole prices or
// thinned of nearly equal prices, and the matrix reduced to at most
// "bp_bid_matrix_points" columns (3 at least). Each row is stored as a curve
// of (volume, price) points in "best_profit_bid_matrix" of the plants' bid
// group, or of the plant when it belongs to none.
#pragma once

#include <memory>
#include <vector>

class XY;
class tarq_sys;
struct ObjectRecord;

// The matrices of the steps from the one holding hour `start` to the one
// holding hour `end` + 1 (never past the last step): one per bid group, of
// its plants in the group's order, or one per plant of the plant table when
// there are no bid groups. A "bp_bid_matrix_points" below 3 is reported
// (message 3336) and 3 is used. `interpolate` wins over `merge`.
void bp_reduce_price_columns(tarq_sys* system, int start, int end, bool interpolate, bool merge);

// Builds and stores the matrix of the plants for the model steps first to
// last. The rows end before the first step at which one of the plants that
// has marginal-cost curves lacks one (a gap would shift later curves onto
// earlier rows); when no row holds a price nothing is stored and the
// earlier matrix stays. Throws TarqCoreException when first lies more than
// one step after last.
void bp_bid_matrix_for_plants(tarq_sys* system, const std::vector<ObjectRecord*>& plants, int first, int last,
                              bool interpolate, bool merge, int columns);

// The total volume offered at each price of any of the curves (each curve's
// volume read off its price curve, its end volumes beyond it); null for no
// curves, a copy of a single one.
std::unique_ptr<XY> bp_sum_curves(const std::vector<std::unique_ptr<XY>>& curves);

// A copy whose flat stretches rise slightly (by 1e-4, or halfway to the next
// price where that is nearer), so that every production level of a
// marginal-cost curve keeps a price of its own. A point within 1e-6 MW and
// 1e-6 in price of the point before it is the same point and is left out
// first (the copy then has no spline coefficients), so that a stretch
// ending in such a repeat still rises.
std::unique_ptr<XY> bp_copy_curve_rising(const XY& curve);
