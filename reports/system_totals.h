// Per-step totals that other parts of the system take from the results: the
// load of the network areas, the trade of the contracts and the largest
// production unbalance.
#pragma once

#include <vector>

class tarq_sys;

// Adds per step the load of every network area whose load flag is on into
// `values`; when `prices` is given it receives the first area's price
// series, or without an area price the first energy market's sale price.
// Nothing without a time axis. Returns 0.
int TARQ_total_network_load(tarq_sys* system, std::vector<double>& values, std::vector<double>* prices, int s);
// Adds per step the "trade" of every contract into `values`. Returns 0.
int TARQ_total_contract_trade(tarq_sys* system, std::vector<double>& values, int s);
// Prints message 1031 with the largest absolute "prod_unbalance" of any
// plant at any step of scenario s, then flushes the pending message.
// Returns 0.
int TARQ_report_max_unbalance(tarq_sys* system, int s);
