// The report of the safe mode's universal penalty columns: every row of the
// program that the solution had to violate, with the amount.
#pragma once

class tarq_sys;

// Messages 1075 (upward) and 1076 (downward) for every universal penalty
// column above 0, naming the row it belongs to (its description and index
// texts, the index text cut so that the message keeps within its length
// limit). Returns the worst message kind.
int TARQ_universal_penalty_report(tarq_sys* system, const double* x);
