// Builder calls with an index tuple of the wrong length for a named kind.
// CTest compiles this file once per CASE and expects the compiler to refuse
// each one with the builder interface's message; CASE 0 holds the same calls
// with the right lengths and must compile.
#include "lp/lp_build.h"

void calls(LpBuilder& lp, int t, int s, int r) {
#if CASE == 0
  lp.find(lp_col::kReservoirStorage, t, s, r);
  lp.add(lp_row::kJunctionBalance, t, s, r);
  lp.find_or_add(lp_row::kRsvDynamicLevelLimit, 0, s, 60, 0, r);
  lp.query(lp_col::kReservoirPenalty, t, s, kLpAny, kLpAny);
  lp.add_penalty_pair(lp_col::kReservoirPenalty, {0, 1.0, 1.0}, t, s, r);
#elif CASE == 1
  lp.find(lp_col::kReservoirStorage, t, s);  // one value short
#elif CASE == 2
  lp.add(lp_row::kJunctionBalance, t, s, r, 0);  // one value too many
#elif CASE == 3
  lp.find_or_add(lp_row::kRsvDynamicLevelLimit, 0, t, s, 60, 0, r);  // the table's six, not the builders' five
#elif CASE == 4
  lp.query(lp_col::kReservoirPenalty, t, s, kLpAny);
#elif CASE == 5
  lp.add_penalty_pair(lp_col::kReservoirPenalty, {0, 1.0, 1.0}, t, s, r, kLpUp);  // the direction is the pair's
#endif
}
