// What the solution leaves on the bid groups: the penalty their rising-bid
// rows used, and their bid curves built anew from the scenarios' production.
#pragma once

class tarq_sys;

// Per group and step, the sum over the price ranks of the group's penalty
// columns (0 where there is none, and everywhere with one scenario), at
// scenario row 0 of "bid_penalty" (made per scenario, in MW, when missing).
void TARQ_bid_group_penalty_results(tarq_sys* system, const double* x);
// Every group's curves reset, then built, in list order.
void TARQ_bid_groups_rebuild_curves(tarq_sys* system);
