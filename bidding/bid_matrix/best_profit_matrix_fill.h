// The best-profit bid matrix of a row of curves: one row per curve, one
// column for every price of any of the curves, each cell the volume the
// row's curve offers at that price.
#pragma once

#include <vector>

#include "bidding/bid_matrix/full_bid_matrix.h"

class XY;
class XYT;

// A cell a curve point fills: its column and the point's volume.
struct BidSupport {
  int column;
  double volume;
};

// The cells curve r fills on the price axis, ascending by column: each point
// the first column within 1e-6 of its price; of several points at one column
// the largest volume. Throws TarqCoreException for a price without a column.
std::vector<BidSupport> bp_bid_row_supports(const XY& curve, const std::vector<double>& prices, int r);

// The volume row r offers below its lowest filled column: the volume of the
// curve's first point there, where a horizontal stretch at the lowest price
// starts, not the stretch's largest volume (which the column itself offers):
// a bid must not offer, below the curve's lowest price, what the curve
// offers only from that price on. 0 for a curve without points.
double bp_bid_row_starting_volume(const XY& curve, const std::vector<double>& prices,
                                  const std::vector<BidSupport>& supports);

// Row r is filled from curve r of `curves` (x volume, y price); `prices` is
// the common price axis, ascending and distinct. A curve point fills the
// first column within 1e-6 of its price; of several points at one column
// the largest volume stays. The columns between filled ones lie on the
// straight stretch joining them, those above carry the last filled volume
// and those below the volume the curve starts from. A row whose curve has no points keeps volume 0. Throws
// TarqCoreException for a curve price without a column and for a row beyond
// the curves.
BidMatrix bp_fill_bid_matrix(const XYT& curves, int rows, const std::vector<double>& prices);
