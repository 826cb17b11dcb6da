// The searches the plant-curve walk asks for its next point: within the
// current point's combination, in the neighbouring combination below or
// above, and the extreme point of a neighbouring combination as a last
// resort. Modes 0, 1 and 2 are the variants of the "bp_mode" setting; other
// modes find nothing. The searches may rewrite the marginal cost (price) of
// the points they examine; those changes stay on the points. Prices within
// 1e-6 of each other count as equal, and a move (a margin) counts as
// earning more only by more than 1e-6 times the production it moves (the
// productions compared), so that float noise in the computed prices
// decides nothing.
#pragma once

struct BpPlantStep;
struct BpPoint;

// What moving from c to x earns at price p with switching cost k:
// (P_x - P_c) p - C_x + C_c - k, C being production times average cost.
double bp_move_profit(const BpPoint& c, const BpPoint& x, double price, double switching_cost);
// (mc_x - ac_x) P_x: the margin of x at its own price.
double bp_point_margin(const BpPoint& x);

// The next point down (up) within c's combination; none at its end. Mode 0
// reports whether it changed the found point's price and whether the
// found point's needle combinations differ from c's.
BpPoint* bp_point_below(BpPlantStep& step, const BpPoint& c, int mode, bool& price_lowered, bool& needle_changed);
BpPoint* bp_point_above(BpPlantStep& step, const BpPoint& c, int mode, bool& price_raised, bool& needle_changed);

// The best point of the combination below (above) c's whose price lies
// within [low, high]; none when c's combination is the first (last).
BpPoint* bp_point_in_lower_combination(BpPlantStep& step, const BpPoint& c, int mode, double low, double high);
BpPoint* bp_point_in_higher_combination(BpPlantStep& step, const BpPoint& c, int mode, double low, double high);

// The lowest (highest) point of the combination below (above) c's, priced
// at the break-even of moving there with switching cost k.
BpPoint* bp_step_to_lower_combination(BpPlantStep& step, const BpPoint& c, double switching_cost);
BpPoint* bp_step_to_higher_combination(BpPlantStep& step, const BpPoint& c, double switching_cost);
