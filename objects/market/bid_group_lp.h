// The rows that keep a bid rising with the price: per bid group, bid step
// and pair of scenarios next to each other in the step's price order, the
// group's net production in the cheaper scenario may not exceed that in the
// dearer one, but for a penalty column priced 1e8.
#pragma once

class tarq_sys;
struct LpBuildCall;

// Per group (in list order), bid step t and price rank k = 0 .. S - 2 the
// penalty column 183 (t, k, g, 1) in [0, 1e20] at cost 1e8. Nothing with one
// scenario or for a group without a bid period.
void bid_group_add_penalty_columns(tarq_sys* system);
// The penalty columns, then per group with plants and a bid period, bid
// step t and rank k the row 293 (t, k, g): generator production less pump
// production of the group's plants in the scenario at rank k, less the same
// at rank k + 1, less the penalty, at most 0 ('E' at equal prices).
void bid_group_build_lp(tarq_sys* system);

// The run driver's call after the scenario coupling: with a first group
// that has a bid period, the prices of the bidding market collected and
// ordered anew (but in a model-testing iteration, whose preparation just did
// so), then the rows; then the bid steps of each group with plants whose
// scenarios share their decisions are reported. Returns 0.
int TARQ_bid_groups_call(const LpBuildCall& call);
