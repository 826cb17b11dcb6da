// The column and row forms that generators, needle combinations and pumps
// share: limit rows on an on-off column, start and stop rows against the
// step before, the on-off column of a step (shared within a plant period),
// the committed row and the link into a busbar balance. The unit builders
// pass their own kinds; tuples are (t, s, plant index, unit).
#pragma once

#include <memory>
#include <span>

#include "lp/lp_build.h"
#include "objects/generator/generator_lp.h"

class TimeSeries;
class tarq_generator;
class tarq_plant;
class tarq_pump;

// A limit row: the quantity column with +1 and -limit on the on-off column,
// or the limit in the right-hand side without one (-1).
struct UnitLimitRow {
  LpRowKind<4> row;
  LpColumnKind<4> quantity;
  char sense;
};
void unit_limit_row(LpBuilder& lp, const UnitLimitRow& kind, const UnitStep& step, int on_column, double limit);

// "... committed to run": on = 1; nothing without an on-off column.
void unit_committed_row(LpBuilder& lp, LpRowKind<4> row_kind, const UnitStep& step, int on_column);

// The on-off column of the step, or the one of the step where the plant's
// own period starts when the step lies inside a period (nothing is added
// then). A new column is fixed at 1 when `fixed`, else in [0, 1] and binary
// under the plant's binary commitment.
int unit_on_off_column(LpBuilder& lp, LpColumnKind<4> kind, const tarq_plant& plant, const UnitStep& step,
                       bool fixed);
// The on-off column of kind at the step before, through the plant's periods.
int unit_previous_on_column(LpBuilder& lp, LpColumnKind<4> kind, const tarq_plant& plant, const UnitStep& step);

// The on-off columns of one LP unit at the step before and at the step
// (-1 where there is none).
struct OnOffPair {
  int previous;
  int current;
};
// How a start or stop row is made.
struct ChangeRowForm {
  LpRowKind<4> row;
  LpColumnKind<4> column;
  double sign;           // +1 start (the column follows on rising), -1 stop
  double column_upper;   // the change column's upper bound
  bool empty_when_shared;  // a single unit whose two steps share a column gets an empty row, no column
};
// The row (sense G, right-hand side 0): for each pair that differs, +sign on
// the previous and -sign on the current column; then the change column with
// its cost and +1. Returns the row.
int unit_change_row(LpBuilder& lp, const ChangeRowForm& form, const UnitStep& step, std::span<const OnOffPair> pairs,
                    double cost);

// coefficient x the unit's column of `kind` in the "Busbar power balance"
// of the busbar index, when both exist.
void unit_busbar_term(LpBuilder& lp, LpColumnKind<4> kind, const UnitStep& step, int busbar, double coefficient);

// How a unit stood just before the horizon, one rule for the start and the
// stop of its first step, in the program and in the accounting: the last
// value of its production (consumption) history before the start decides
// (above 0: running); a unit without history values has its
// "initial_state" (1 running, 0 off, anything else not known). A first-step
// start is paid only by a unit that was off, a first-step stop only by one
// that was running; a unit whose state is not known pays neither.
enum class UnitStateBefore { kOff, kRunning, kUnknown };
UnitStateBefore unit_state_before_horizon(const TimeSeries* history, int initial_state);
// The same from a generator's production history, a pump's consumption one.
UnitStateBefore generator_state_before(const tarq_generator& generator);
UnitStateBefore pump_state_before(const tarq_pump& pump);

// A cost that makes the same water slightly dearer later in the horizon:
// 0.001 + t x 0.0001 / (T - 1) (0.001 for one step).
double unit_time_cost(const LpBuilder& lp, int t);

// The plant fee of the series at (t, s) when given and flagged on, else
// `fallback`'s the same way; 0 when neither. *which tells which gave it:
// 1 the first, 2 the fallback, 0 none.
double plant_fee_at(const std::unique_ptr<TimeSeries>& fee, const std::unique_ptr<TimeSeries>& flag,
                    const std::unique_ptr<TimeSeries>& fallback, const std::unique_ptr<TimeSeries>& fallback_flag,
                    int t, int s, int* which);
