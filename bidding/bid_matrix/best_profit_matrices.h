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
// (message 3336) and 3 is used. `interpolate` wins over `merge`. When a
// plant with units has no curve with points at one of the steps, nothing is
// stored and message 3541 names the plant and the hours; a bid group without
// plants gets no matrix, with message 3331 naming it. Returns the kind of
// the worst message, 0 when none.
int bp_reduce_price_columns(tarq_sys* system, int start, int end, bool interpolate, bool merge);

// Builds and stores the matrix of the plants for the model steps first to
// last. The rows end before the first step at which one of the plants that
// has marginal-cost curves lacks one (a gap would shift later curves onto
// earlier rows; bp_reduce_price_columns refuses such a range first); when
// no row holds a price nothing is stored and the earlier matrix stays. Throws TarqCoreException when first lies more than
// one step after last.
void bp_bid_matrix_for_plants(tarq_sys* system, const std::vector<ObjectRecord*>& plants, int first, int last,
                              bool interpolate, bool merge, int columns);

// The total volume offered at each price of any of the curves (each curve's
// volume read off its price curve, its end volumes beyond it); null for no
// curves, a copy of a single one.
std::unique_ptr<XY> bp_sum_curves(const std::vector<std::unique_ptr<XY>>& curves);

// The volume a (volume, price) curve offers at a price: its first volume
// below its first price whatever the shape of its first stretch, its last
// volume above its last price, the straight line between its points
// elsewhere; 0 for a curve without points.
double bp_volume_at_price(const XY& curve, double price);

// A copy whose flat stretches rise slightly, so that every production level
// of a marginal-cost curve keeps a price of its own: each point of a
// stretch 1e-4 above the one before it, or, where the price after the
// stretch is nearer, at equal steps below that price (halfway to it for a
// stretch of two points). A stretch of any length rises from its first
// point, so the curve never starts flat. A point within 1e-6 MW and
// 1e-6 in price of the point before it is the same point and is left out
// first (the copy then has no spline coefficients), so that a stretch
// ending in such a repeat still rises.
std::unique_ptr<XY> bp_copy_curve_rising(const XY& curve);
