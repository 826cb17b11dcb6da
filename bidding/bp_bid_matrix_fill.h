// The best-profit bid matrix of a row of curves: one row per curve, one
// column for every price of any of the curves, each cell the volume the
// row's curve offers at that price.
#pragma once

#include <vector>

#include "bidding/bid_matrix.h"

class XYT;

// Row r is filled from curve r of `curves` (x volume, y price); `prices` is
// the common price axis, ascending and distinct. A curve point fills the
// first column within 1e-6 of its price; of several points at one column
// the largest volume stays. The columns between filled ones lie on the
// straight stretch joining them, those outside carry the nearest filled
// volume. A row whose curve has no points keeps volume 0. Throws
// TarqCoreException for a curve price without a column and for a row beyond
// the curves.
BidMatrix bp_fill_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices);
