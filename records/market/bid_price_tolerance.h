// How close two prices of a bid must be to count as one price: scenarios'
// sale prices in a bid group's matrix and its rows between scenarios, and
// the marginal costs of best-profit curves in their bid matrices. A market
// reads prices this close as one (the files print six decimals), so they are
// one column, and two scenarios at them must offer one volume.
#pragma once

// NOK/MWh.
inline constexpr double kBidPriceTolerance = 1e-6;
