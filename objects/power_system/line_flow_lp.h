// What the DC and AC line builders share: a flow column per direction
// entering the flow balance of both end busbars, and losses that grow with
// the square of the flow, linearised over equal flow segments and charged
// half to each end busbar's power balance.
#pragma once

#include <string_view>

#include "lp/lp_kind_ref.h"

class LpBuilder;
class TimeSeries;
class tarq_busbar;

// The kinds and rules that tell the two line types apart.
struct LineKinds {
  LpColumnKind<4> sum_flow_column;
  LpColumnKind<4> sum_loss_column;
  LpColumnKind<5> segment_column;
  LpRowKind<4> sum_flow_row;
  LpRowKind<4> sum_loss_row;
  // The busbar row the flows enter: the power balance of a DC line, the AC
  // balance of an AC line.
  LpRowKind<3> flow_balance;
  // A DC line without loss factors has neither loss rows nor segments; an
  // AC line always has them.
  bool losses_need_factors;
  // A DC line's loss in a direction is bounded by its flow limit there; an
  // AC line's is not.
  bool loss_bounded_by_flow;
};

// One line at (t, s), as both line types hold it.
struct LineView {
  std::string_view name;
  int index;
  const tarq_busbar& from;
  const tarq_busbar& to;
  const TimeSeries* max_forward_flow;   // a missing series or value reads 0
  const TimeSeries* max_backward_flow;
  // 0 (not given) builds one segment; a count below 0 or above
  // kMaxLinearSegments is refused (TarqCoreException). The line's own value
  // stays as given.
  int n_loss_segments;
  double loss_factor_linear;
  double loss_factor_quadratic;
};

template <typename Line>
LineView line_view(const Line& line) {
  return {line.name,
          line.index,
          *line.from_busbar,
          *line.to_busbar,
          line.max_forward_flow.get(),
          line.max_backward_flow.get(),
          line.n_loss_segments,
          line.loss_factor_linear,
          line.loss_factor_quadratic};
}

// The secant slope of the loss a f + b f^2 over segment k of width w: the
// loss grows by this much per MW of flow within the segment.
inline double line_loss_slope(double a, double b, double width, int k) { return a + b * width * (2 * k + 1); }

// The flow columns (t, s, l, dir) with their terms in the end busbars'
// flow balances, the sum-flow and sum-loss rows and columns, and the flow
// segments. A negative segment count builds no segments, so the sum-flow
// rows hold both flows at 0.
void line_flow_terms(LpBuilder& lp, const LineKinds& kinds, const LineView& line, int t, int s);
