// The consistency checks of a stored plant curve at one step: production
// and price never falling, the average-cost and discharge curves on the
// same productions, the generators' shares adding up, and in the default
// mode no move along the curve losing money. Each kind of fault is reported
// once per call with message 1235; nothing is changed.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "bidding/best_profit/bp_combination_steps.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// A price at or above this is reported as infinite; a missing price is NaN and fails that test, so
// it goes under the invalid fault instead.
constexpr double kInfinitePrice = 1e20;
// Used for production and discharge alike: units adding up to 49.95 against a plant value of 50
// pass, 49.8 is reported.
constexpr double kSumTolerance = 0.1;
// A gain from -1 up to 0 still passes, so a small rounding difference does not count as a loss.
constexpr double kLossTolerance = -1.0;
// Stands for a value a curve does not have. With NaN, the tests <, > and >= are false and != is
// true, and the checks below rest on that.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The values index the reported flags, so kFaultCount has to stay last to give their number.
enum Fault : std::size_t {
  kNoPoints, kInvalidProduction, kDecreasingProduction, kInvalidPrice, kInfinitePriceFault, kDecreasingPrice,
  kWrongAverageCostX, kInvalidAverageCost, kWrongDischargeX, kInvalidDischarge, kInvalidUnitProduction,
  kInvalidUnitDischarge, kUnitProductionSum, kUnitDischargeSum, kLossUp, kLossDown, kFaultCount
};

// Null both without curves and when the lookup has none for t; x_of and y_of take that null and
// answer kMissing.
const XY* curve_at(const std::unique_ptr<XYT>& curves, int t) {
  return curves ? curves->find_time_index(t) : nullptr;
}
double x_of(const XY* curve, std::size_t i) { return curve && i < curve->x().size() ? curve->x()[i] : kMissing; }
double y_of(const XY* curve, std::size_t i) { return curve && i < curve->y().size() ? curve->y()[i] : kMissing; }

// Holds the plant by reference, so a report must not outlive it. The flags start false with each
// new report, which makes the limit of one message per kind apply to a single call of the check.
class CurveReport {
 public:
  CurveReport(tarq_sys* system, const tarq_plant& plant, int t)
      : system_(system), plant_(plant), t_(t), time_(step_time_string(system, t)) {}

  // The flag is tested before formatting, so repeats cost little and only the first point with a
  // fault is named. The arguments must match the printf-style format.
  template <typename... Args>
  void once(Fault fault, int point, const char* format, Args... args) {
    if (reported_[fault]) return;
    reported_[fault] = true;
    const std::string text = fmt::sprintf(format, args...);
    TARQ_mess_print_mess(system_, kMessageInvalidCurvePoint, plant_.name.c_str(), t_, time_.c_str(), point,
                         text.c_str());
  }

 private:
  tarq_sys* system_;
  const tarq_plant& plant_;
  int t_;
  std::string time_;
  std::array<bool, kFaultCount> reported_{};
};

// Runs over all the plant's generators, running or not, so an idle one also needs a value at index
// i, such as 0.
void check_unit_sums(CurveReport& report, const tarq_plant& plant, int t, int i, double prod, double q) {
  double sum_p = 0.0;
  double sum_q = 0.0;
  const auto at = static_cast<std::size_t>(i);
  for (const tarq_generator* g : plant.generators) {
    const double p = y_of(curve_at(g->best_profit_p, t), at);
    if (std::isnan(p)) report.once(kInvalidUnitProduction, i, "generator %s invalid production %f", g->name.c_str(), p);
    const double gq = y_of(curve_at(g->best_profit_q, t), at);
    if (std::isnan(gq)) report.once(kInvalidUnitDischarge, i, "generator %s invalid discharge %f", g->name.c_str(), gq);
    sum_p += p;
    sum_q += gq;
  }
  // A missing unit value makes the sum NaN and this test false: the point is then reported as an
  // invalid unit value, not as a wrong sum as well.
  if (std::fabs(prod - sum_p) > kSumTolerance) {
    report.once(kUnitProductionSum, i, "gen_p_sum %f does not match plant p %f", sum_p, prod);
  }
  if (std::fabs(q - sum_q) > kSumTolerance) {
    report.once(kUnitDischargeSum, i, "gen_q_sum %f does not match plant q %f", sum_q, q);
  }
}

}  // namespace

void bp_check_plant_curve(tarq_sys* system, ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  CurveReport report(system, plant, t);
  const XY* mc = curve_at(plant.best_profit_mc, t);
  // Without points the other checks have nothing to compare, so this fault stands alone, with -1
  // as the point. Past here index 0 exists on mc.
  if (mc == nullptr || mc->x().empty()) {
    report.once(kNoPoints, -1, "no points in bp_curve");
    return;
  }
  const XY* ac = curve_at(plant.best_profit_ac, t);
  const XY* qc = curve_at(plant.best_profit_q, t);
  const bool default_mode = system->settings == nullptr || system->settings->bp_mode == 0;
  // The first point is compared with itself, so it cannot count as falling and the profit check
  // passes over it.
  double prev_prod = x_of(mc, 0);
  double prev_mc = y_of(mc, 0);
  double prev_ac = y_of(ac, 0);
  for (std::size_t k = 0; k < mc->x().size(); ++k) {
    const int i = static_cast<int>(k);
    const double prod = x_of(mc, k);
    const double price = y_of(mc, k);
    const double average = y_of(ac, k);
    const double q = y_of(qc, k);
    if (std::isnan(prod)) report.once(kInvalidProduction, i, "invalid production %f", prod);
    if (prev_prod > prod) {
      report.once(kDecreasingProduction, i, "decreasing bp production %f, should be >= %f", prod, prev_prod);
    }
    if (std::isnan(price)) report.once(kInvalidPrice, i, "invalid marginal cost %f", price);
    if (price >= kInfinitePrice) report.once(kInfinitePriceFault, i, "infinite marginal cost %f", price);
    if (prev_mc > price) {
      report.once(kDecreasingPrice, i, "decreasing bp marginal cost %f, should be >= %f", price, prev_mc);
    }
    // Exact comparison: the productions must be the same numbers, not just close. A missing curve
    // or point gives NaN and is reported here too.
    if (x_of(ac, k) != prod) report.once(kWrongAverageCostX, i, "wrong ac_p_ref %f, should be %f", x_of(ac, k), prod);
    if (std::isnan(average)) report.once(kInvalidAverageCost, i, "invalid average cost %f", average);
    if (x_of(qc, k) != prod) report.once(kWrongDischargeX, i, "wrong q_p_ref %f, should be %f", x_of(qc, k), prod);
    if (std::isnan(q)) report.once(kInvalidDischarge, i, "invalid discharge %f", q);
    check_unit_sums(report, plant, t, i, prod, q);
    // Only a step where both price and production change is tested for profit; vertical and
    // horizontal steps are left out.
    if (price != prev_mc && prod != prev_prod) {
      const double r = get_series_value(plant.ref_prod, t, s);
      if (r < prod) {
        // Above the reference production the move goes up: income at the new price less the rise
        // in total cost. From 10 to 20 at price 30, with average cost going from 20 to 26, it is
        // 300 - (520 - 200) = -20, a loss.
        const double gain = (prod - prev_prod) * price - (average * prod - prev_ac * prev_prod);
        if (gain < kLossTolerance && default_mode) {
          report.once(kLossUp, i, "reg_profit_up %f is negative from prod %f to %f (ref_prod=%f)", gain, prev_prod,
                      prod, r);
        }
      } else {
        // At or below the reference the move goes down, from prod to prev_prod, valued at the
        // lower point's price. From 20 to 10 at price 35, with average cost going from 25 to 20,
        // it is -350 - (200 - 500) = -50, a loss.
        const double gain = (prev_prod - prod) * prev_mc - (prev_ac * prev_prod - average * prod);
        if (gain < kLossTolerance && default_mode) {
          report.once(kLossDown, i, "reg_profit_down %f is negative from prod %f to %f (ref_prod=%f)", gain, prod,
                      prev_prod, r);
        }
      }
    }
    // Carried on after a fault too, so the next point is compared with this one, faulty or not.
    prev_prod = prod;
    prev_ac = average;
    prev_mc = price;
  }
}
