// Bid groups: plants whose production is offered as one bid. With a bidding
// market (the first energy market with a "bid_flag" series) and several
// scenarios, each iteration prepares the groups (bid period, the distinct
// sale prices, every step's scenarios in price order), and after the solve
// each group turns its net production per scenario into one
// volume-over-price curve per bid step.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class tarq_bid_group;
class tarq_plant;
class tarq_sys;
class TARQ_MULTI_MARKET;

// The group of that exact name, else a new one, filed with the handle and
// appended to the system's list.
tarq_bid_group* TARQ_bid_group_create(tarq_sys* system, std::string_view name);
// The group of that exact name, or null.
tarq_bid_group* TARQ_find_bid_group(const tarq_sys* system, std::string_view name);

// Without a bidding market nothing. Without groups, "bid_aggregation_level"
// 0 makes the group "system" of every plant, 1 one group per plant named as
// the plant (neither sets the plants' own bid group), anything else none.
// Then, when there are groups, the bid period of all of them.
void TARQ_prepare_bid_groups(tarq_sys* system);

// The bid period runs from the first step whose bid flag is above 0 to the
// first later step whose flag is below 1 (the end, one past the period; the
// horizon's end when there is none); without a flagged step the start is -1.
// Collects the prices, orders the scenarios and gives every group the period
// with empty rows and curves.
void bid_group_setup_period(tarq_sys* system, const TARQ_MULTI_MARKET* market);
// The distinct sale prices of all scenarios at the steps flagged 1 or more,
// ascending, into every group; prices within 1e-6 of the lowest of them are
// one price, that lowest.
void bid_collect_sorted_prices(tarq_sys* system, const TARQ_MULTI_MARKET* market);
// The first of the sorted prices within 1e-6 of `price` (its column), or -1.
int bid_price_column(const std::vector<double>& sorted_prices, double price);
// Whether two sale prices are one price of the group's bid: the same column
// of its sorted prices, or within 1e-6 where the first is no column (a step
// whose prices were not collected).
bool bid_prices_tie(const tarq_bid_group& group, double a, double b);
// Per model step the scenarios ordered by sale price, into every group.
void bid_sort_scenario_prices(tarq_sys* system, const TARQ_MULTI_MARKET* market);

// Empty rows and curves for the group's period, all sorted prices as
// columns.
void bid_group_reset_curves(tarq_sys* system, tarq_bid_group& group);
// Places the group's net production of every scenario at the scenario's
// sale price, per bid step, and draws the curve straight between those
// points and flat outside them; then the columns' removal costs. A price
// that is no column prints 3330 and stops the group's build; two scenarios
// at one price whose volumes differ print 3329 and the first stays.
void bid_group_build_bid_curves(tarq_sys* system, tarq_bid_group& group);

// The net production a plant offers at (t, s): "production" less
// "prod_unbalance" less "consumption" plus "cons_unbalance"; a missing
// series counts 0.
double TARQ_plant_bid_volume(const tarq_plant& plant, int t, int s);
// The bidding market's sale price at (t, s); 0 without the market or series.
double TARQ_bid_sale_price(const TARQ_MULTI_MARKET* market, int t, int s);

// An unregistered working copy named "copy_<name>" (without the best-profit
// bid matrix).
std::unique_ptr<tarq_bid_group> copy_bid_group(const tarq_bid_group& group);
