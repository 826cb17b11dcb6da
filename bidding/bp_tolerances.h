// How close two prices or two volumes of best-profit curves and bid
// matrices must be to count as one. Marginal costs are computed as ratios of
// cost and production differences and carry float noise of about 1e-12; a
// comparison that such noise can turn would make a curve, and the bids made
// of it, differ from machine to machine.
#pragma once

#include "records/market/bid_price_tolerance.h"

// NOK/MWh: prices this close are one price, as in every bid.
inline constexpr double kBpPriceTolerance = kBidPriceTolerance;
// MW: volumes this close are one volume.
inline constexpr double kBpVolumeTolerance = 1e-6;
