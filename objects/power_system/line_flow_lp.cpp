// Flow and loss terms of a line; see line_flow_lp.h.
#include "objects/power_system/line_flow_lp.h"

#include "core/tarq_core_exception.h"
#include "lp/lp_build.h"
#include "records/power_system/busbar.h"
#include "records/power_system/segment_count.h"

namespace {

// Below this sum of the loss factors a DC line is lossless.
constexpr double kNoLoss = 1e-14;

struct Direction {
  int index;     // kLpUp forward (from -> to), kLpDown backward
  double limit;  // the flow limit in this direction at the step
  double sign;   // of the flow leaving the from-busbar
};

void segments(LpBuilder& lp, const LineKinds& kinds, const LineView& line, const Direction& dir, int n, int t, int s) {
  const int l = line.index;
  const int loss_row = lp.find(kinds.sum_loss_row, t, s, l, dir.index);
  const int flow_row = lp.find(kinds.sum_flow_row, t, s, l, dir.index);
  const double width = dir.limit / n;
  for (int k = 0; k < n; ++k) {
    const int column = lp.find_or_add(kinds.segment_column, t, s, l, dir.index, k);
    lp.set_column(column, 0.0, width, 0.0);
    lp.add_element(loss_row, column, line_loss_slope(line.loss_factor_linear, line.loss_factor_quadratic, width, k));
    lp.add_element(flow_row, column, 1.0);
  }
}

// Finds or makes the row and sets it to "= 0"; the callers add the terms.
int equality_row(LpBuilder& lp, LpRowKind<4> kind, int t, int s, int l, int dir) {
  const int row = lp.find_or_add(kind, t, s, l, dir);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  return row;
}

}  // namespace

// Adds the flow columns first, then the sum-flow rows, the loss rows and columns, and last the
// segments that tie flow to loss.
void line_flow_terms(LpBuilder& lp, const LineKinds& kinds, const LineView& line, int t, int s) {
  // Refused before anything of the line is added.
  const int n = line.n_loss_segments == 0 ? 1 : line.n_loss_segments;
  if (n < 0 || n > kMaxLinearSegments) {
    throw TarqCoreException("Line {:s}: n_loss_segments {:d} is outside 1 to {:d}.", line.name, n, kMaxLinearSegments);
  }
  const int l = line.index;
  const Direction directions[] = {
      {kLpUp, lp_value_or(line.max_forward_flow, t, s, 0.0), -1.0},
      {kLpDown, lp_value_or(line.max_backward_flow, t, s, 0.0), 1.0},
  };
  // The busbar rows are looked up, not made, so the busbars have to be built before the lines.
  const int from_flow_row = lp.find(kinds.flow_balance, t, s, line.from.index);
  const int to_flow_row = lp.find(kinds.flow_balance, t, s, line.to.index);
  int flow[2];
  for (const Direction& dir : directions) {
    const int column = lp.find_or_add(kinds.sum_flow_column, t, s, l, dir.index);
    lp.set_column(column, 0.0, dir.limit, 0.0);
    // Forward flow enters the from-busbar with -1 and the to-busbar with +1; backward flow has the
    // signs swapped.
    lp.add_element(from_flow_row, column, dir.sign);
    lp.add_element(to_flow_row, column, -dir.sign);
    // The direction index also addresses this array, so kLpUp and kLpDown have to be 0 and 1.
    flow[dir.index] = column;
  }
  // A lossless line is complete here: its flow columns are bounded by their limits and need no
  // segments.
  if (kinds.losses_need_factors && line.loss_factor_linear + line.loss_factor_quadratic < kNoLoss) return;
  for (const Direction& dir : directions) {
    // Together with the segments added below, this row reads: sum of segments - flow = 0.
    lp.add_element(equality_row(lp, kinds.sum_flow_row, t, s, l, dir.index), flow[dir.index], -1.0);
  }
  // Half of each direction's loss is drawn from either end.
  const int from_balance = lp.find(lp_row::kBusbarPowerBalance, t, s, line.from.index);
  const int to_balance = lp.find(lp_row::kBusbarPowerBalance, t, s, line.to.index);
  for (const Direction& dir : directions) {
    const int row = equality_row(lp, kinds.sum_loss_row, t, s, l, dir.index);
    const int loss = lp.find_or_add(kinds.sum_loss_column, t, s, l, dir.index);
    lp.set_column(loss, 0.0, kinds.loss_bounded_by_flow ? dir.limit : kLpInfinity, 0.0);
    // The row reads: sum of slope x segment - loss = 0. A loss of 10 then takes 5 from each end's
    // power balance.
    lp.add_element(row, loss, -1.0);
    lp.add_element(from_balance, loss, -0.5);
    lp.add_element(to_balance, loss, -0.5);
  }
  // Runs last because it looks up the sum-flow and sum-loss rows made above.
  for (const Direction& dir : directions) segments(lp, kinds, line, dir, n, t, s);
}
