// The LP terms of contracts: the trade along the price curve, its limits and
// its ramping; see contracts.h.
//
// The trade T of a step is bought (T > 0) or sold (T < 0) in segments of
// the step curve in force: sale segments below volume 0 earn their price,
// purchase segments from volume 0 up cost theirs. T joins the balance of
// the contract's busbar.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/market/contracts.h"
#include "records/market/contract.h"
#include "records/power_system/busbar.h"

namespace {

struct CurvePoint {
  double volume;
  double price;
};

// The curve split at volume 0 into its sale part (x < 0) and its purchase
// part (x >= 0), each closed at 0 with its own end price.
struct SplitCurve {
  std::vector<CurvePoint> sale;
  std::vector<CurvePoint> purchase;
};

SplitCurve split_at_zero(const XY& curve) {
  SplitCurve parts;
  for (std::size_t i = 0; i < curve.x().size(); ++i) {
    const CurvePoint point{curve.x()[i], curve.y()[i]};
    (point.volume < 0.0 ? parts.sale : parts.purchase).push_back(point);
  }
  if (!parts.sale.empty()) parts.sale.push_back({0.0, parts.sale.back().price});
  if (!parts.purchase.empty() && parts.purchase.front().volume > 0.0) {
    parts.purchase.insert(parts.purchase.begin(), {0.0, parts.purchase.front().price});
  }
  return parts;
}

// The segments take the price of their first point: per MWh over the hours
// of the step, earned (-1) on sale segments and paid (+1) on purchase ones.
// A sale segment adds to the sold volume (+1 in the sum row, where T has
// +1), a purchase segment to the bought one (-1). Returns the next segment
// number.
int add_segments(LpBuilder& lp, const std::vector<CurvePoint>& points, double sign, double hours, int sum_row, int t,
                 int s, int c, int j) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k, ++j) {
    const int column = lp.find_or_add(lp_col::kContract, t, s, c, j);
    lp.set_column(column, sign * points[k].price * hours, points[k + 1].volume - points[k].volume, 0.0);
    lp.add_element(sum_row, column, -sign);
  }
  return j;
}

void trade_terms(LpBuilder& lp, const tarq_contract& contract, const XY& curve, int t, int s) {
  const int c = contract.index;
  const int sum_row = lp.find_or_add(lp_row::kSumContractTrade, t, s, c);
  lp.set_sense(sum_row, 'E');
  lp.set_rhs(sum_row, 0.0);
  const int trade = lp.find_or_add(lp_col::kContractSumTrade, t, s, c);
  lp.set_column(trade, 0.0, kLpInfinity, -kLpInfinity);
  lp.add_element(sum_row, trade, 1.0);
  const SplitCurve parts = split_at_zero(curve);
  const double hours = lp.step_hours(t);
  const int j = add_segments(lp, parts.sale, -1.0, hours, sum_row, t, s, c, 0);
  add_segments(lp, parts.purchase, 1.0, hours, sum_row, t, s, c, j);
  // Power bought comes into the busbar; a contract without busbar trades
  // in the balance of area 0.
  const int busbar = contract.busbar != nullptr ? contract.busbar->index : 0;
  lp.add_element(lp.find(lp_row::kBusbarPowerBalance, t, s, busbar), trade, 1.0);
}

// A step curve's volumes may repeat (a price jump) but not go back: a
// segment of negative width would have its upper bound below its lower one.
// Points are numbered from 1 in the message.
void check_volumes(const tarq_contract& contract) {
  const XYT& curves = *contract.trade_curve;
  for (int i = 0; i < curves.size(); ++i) {
    if (const auto point = curves.curve_at(i).find_decreasing(0)) {
      throw TarqCoreException(
          "Contract {:s}: the volumes of the trade curve valid from step {:d} decrease at point {:d}", contract.name,
          curves.time_index_at(i), *point + 1);
    }
  }
}

// The trade column of a step, which the limit and ramping rows take.
int trade_column(const LpBuilder& lp, const tarq_contract& contract, int t, int s) {
  const int trade = lp.find(lp_col::kContractSumTrade, t, s, contract.index);
  if (trade < 0) {
    throw TarqCoreException("Contract {:s} has trade limits or ramping but no trade curve", contract.name);
  }
  return trade;
}

void limit_row(LpBuilder& lp, LpRowKind<3> kind, char sense, const TimeSeries* limit, const tarq_contract& contract,
               int t, int s) {
  const std::optional<double> value = lp_given_value(limit, t, s);
  if (!value) return;
  const int row = lp.find_or_add(kind, t, s, contract.index);
  lp.set_sense(row, sense);
  lp.set_rhs(row, *value);
  lp.add_element(row, trade_column(lp, contract, t, s), 1.0);
}

struct RampDirection {
  int direction;           // kLpUp or kLpDown
  char sense;              // the change at most (up) or at least (down)
  double sign;             // of the allowed change and of the penalty column
  const TimeSeries* limit;    // allowed change per hour
  const TimeSeries* penalty;  // cost per MW beyond it; the row is hard without
};

// Row (t, s, c, dir): T(t) - T(t - 1) within the hourly change times the
// hours of the step before (of step 0 itself at step 0, where the trade
// before the horizon is `initial_trade`). A step without a limit value has
// no row.
void ramping_row(LpBuilder& lp, const tarq_contract& contract, const RampDirection& ramp, int t, int s) {
  const std::optional<double> change = lp_given_value(ramp.limit, t, s);
  if (!change) return;
  const int c = contract.index;
  const double hours = lp.step_hours(t == 0 ? 0 : t - 1);
  const int row = lp.find_or_add(lp_row::kContractRamping, t, s, c, ramp.direction);
  lp.set_sense(row, ramp.sense);
  lp.set_rhs(row, ramp.sign * hours * *change + (t == 0 ? contract.initial_trade : 0.0));
  lp.add_element(row, trade_column(lp, contract, t, s), 1.0);
  if (t > 0) lp.add_element(row, trade_column(lp, contract, t - 1, s), -1.0);
  // The penalty is paid per MW of excess, whatever the step's length.
  if (const std::optional<double> cost = lp_given_value(ramp.penalty, t, s)) {
    const int penalty = lp.find_or_add(lp_col::kContractRampingPenalty, t, s, c, ramp.direction);
    lp.set_column(penalty, *cost, kLpInfinity, 0.0);
    lp.add_element(row, penalty, -ramp.sign);
  }
}

void contract_build_lp(LpBuilder& lp, const tarq_contract& contract, int s) {
  const int steps = lp.step_count();
  if (contract.trade_curve != nullptr && contract.trade_curve->size() > 0) {
    check_volumes(contract);
    for (int t = 0; t < steps; ++t) {
      if (const XY* curve = contract.trade_curve->curve_at_step(t)) trade_terms(lp, contract, *curve, t, s);
    }
  }
  if (contract.min_trade != nullptr || contract.max_trade != nullptr) {
    for (int t = 0; t < steps; ++t) {
      limit_row(lp, lp_row::kContractMaxTrade, 'L', contract.max_trade.get(), contract, t, s);
      limit_row(lp, lp_row::kContractMinTrade, 'G', contract.min_trade.get(), contract, t, s);
    }
  }
  const RampDirection ramps[] = {
      {kLpUp, 'L', 1.0, contract.ramping_up.get(), contract.ramping_up_penalty_cost.get()},
      {kLpDown, 'G', -1.0, contract.ramping_down.get(), contract.ramping_down_penalty_cost.get()},
  };
  const int first = is_given(contract.initial_trade) ? 0 : 1;
  for (int t = first; t < steps; ++t) {
    for (const RampDirection& ramp : ramps) ramping_row(lp, contract, ramp, t, s);
  }
}

}  // namespace

int TARQ_contracts_build_lp(const LpBuildCall& call) {
  LpBuilder lp(*call.system);
  for (const auto& contract : call.system->contracts) contract_build_lp(lp, *contract, call.scenario);
  return 0;
}
