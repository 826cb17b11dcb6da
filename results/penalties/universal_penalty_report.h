// The report of the safe mode's universal penalty columns: every row of the
// program that the solution had to violate, with the amount.
#pragma once

#include <string>

class tarq_sys;

// Messages 1075 (upward) and 1076 (downward) for every universal penalty
// column above 0, naming the row it belongs to (its description and index
// texts, the index text cut so that the message keeps within its length
// limit). Returns the worst message kind.
int TARQ_universal_penalty_report(tarq_sys* system, const double* x);

// The index text of a violated row for message 1075 or 1076: at most 1999
// characters, and cut further so that the message with the other arguments
// stays within the 999 characters a message may have.
std::string TARQ_safe_mode_index_text(tarq_sys* system, int number, const std::string& description, int row,
                                      double violation, std::string index);
