// Limits, best point and turn-off limits of pumps.
#include "objects/pump/pump_limits.h"

#include <algorithm>
#include <cmath>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_state.h"
#include "objects/pump/pump_conversion.h"
#include "objects/pump/pump_state.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Start value of the maxima, which stays in place for a side that no mode works out.
constexpr double kLimitStart = 100000.0;
constexpr double kSinglePointSpread = 0.001;
constexpr double kTurnOffFloor = 1e-6;
// Result when no pump of the plant counts; being large, it also lets the first pump's limit win
// the minimum.
constexpr double kTurnOffNone = 1e6;

// The limits of one pump at one head, with the conversions wrapped.
struct Limits {
  tarq_sys* sys;
  const tarq_pump& pump;
  int t;
  int s;
  double head;
  // Each p and q pair describes the same operating point at this head, so a change to one must be
  // followed by the other.
  double p_min = 0.0, q_min = 0.0, p_max = kLimitStart, q_max = kLimitStart;

  // Gives 0 for zero power and also for a pump without efficiency curves.
  double q_of(double p) const {
    double q = 0.0;
    TARQ_pump_q_from_p(sys, pump, &q, nullptr, head, p);
    return q;
  }
  // Unlike q_of, this throws for a non-zero flow when the pump has no efficiency curves.
  double p_of(double q) const {
    double p = 0.0;
    TARQ_pump_p_from_q(sys, pump, &p, nullptr, head, q);
    return p;
  }
  // The plain value of a flagged series where its flag counts, else none.
  bool counts(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flag, double* value) const {
    if (!TARQ_series_given_and_flag_on(series.get(), flag.get(), t, s)) return false;
    *value = series->get_value(t, s);
    return is_given(*value);  // a step the series leaves without a value has no limit
  }
  const XYN& curves() const {
    if (pump.turb_eff_curves == nullptr) throw TarqCoreException("Pump {:s} has no efficiency curves", pump.name);
    return *pump.turb_eff_curves;
  }

  // Sets the limit without comparing; callers check first that the new value is tighter.
  void raise_p_min(double p) {
    p_min = p;
    q_min = q_of(p);
  }
  void cut_p_max(double p) {
    p_max = p;
    q_max = q_of(p);
  }
  void min_p_constr() {
    double v = 0.0;
    if (counts(pump.min_p_constr, pump.min_p_constr_flag, &v) && v > p_min) raise_p_min(v);
  }
  void max_p_constr() {
    double v = 0.0;
    if (counts(pump.max_p_constr, pump.max_p_constr_flag, &v) && v < p_max) cut_p_max(v);
  }

  // Power leads here and flow is derived from it; flow constraints are not looked at. With p_min
  // 10, a constraint of 12 lifts the minimum to 12, while one of 8 changes nothing.
  void by_consumption(bool want_min, bool want_max) {
    if (want_min) {
      raise_p_min(pump.p_min);
      min_p_constr();
    }
    if (want_max) {
      cut_p_max(pump.p_max);
      max_p_constr();
    }
  }

  // The mirror case: the curves' flow range at the head leads, only flow constraints tighten it,
  // and power follows. The record's p_min and p_max play no part.
  void by_upflow(bool want_min, bool want_max) {
    double v = 0.0;
    if (want_min) {
      q_min = curves().xmin_at_ref(head);
      p_min = p_of(q_min);
      if (counts(pump.min_q_constr, pump.min_q_constr_flag, &v) && v > q_min) {
        q_min = v;
        p_min = p_of(v);
      }
    }
    if (want_max) {
      q_max = curves().xmax_at_ref(head);
      p_max = p_of(q_max);
      if (counts(pump.max_q_constr, pump.max_q_constr_flag, &v) && v < q_max) {
        q_max = v;
        p_max = p_of(v);
      }
    }
  }

  // Takes the curve range alone, without the record's power limits or any constraint series.
  void by_curve(bool want_min, bool want_max) {
    if (want_min) {
      q_min = curves().xmin_at_ref(head);
      p_min = p_of(q_min);
    }
    if (want_max) {
      q_max = curves().xmax_at_ref(head);
      p_max = p_of(q_max);
    }
  }

  // The tightest of curve range, record limits and constraints wins, compared in power. If the
  // curve gives 8, p_min is 10, the power constraint 9 and the flow constraint converts to 11, the
  // minimum goes 8, 10, 10, 11.
  void combined(bool want_min, bool want_max) {
    // A pump with one operating point gets equal limits on both sides, whichever was asked for,
    // and its constraints are skipped.
    if (TARQ_pump_has_single_point_curve(pump) && std::fabs(pump.p_max - pump.p_min) < kSinglePointSpread) {
      p_min = p_max = pump.p_max;
      q_min = q_max = q_of(pump.p_max);
      return;
    }
    double v = 0.0;
    if (want_min) {
      by_curve(true, false);
      if (pump.p_min > p_min) raise_p_min(pump.p_min);
      min_p_constr();
      if (counts(pump.min_q_constr, pump.min_q_constr_flag, &v)) {
        const double p = p_of(v);
        // The constraint's own flow is kept as q_min, which avoids converting the power back
        // through the iteration.
        if (p > p_min) {
          p_min = p;
          q_min = v;
        }
      }
    }
    if (want_max) {
      by_curve(false, true);
      if (pump.p_max < p_max) cut_p_max(pump.p_max);
      max_p_constr();
      if (counts(pump.max_q_constr, pump.max_q_constr_flag, &v)) {
        const double p = p_of(v);
        if (p < p_max) {
          p_max = p;
          q_max = v;
        }
      }
    }
  }
};

}  // namespace

// Null outputs are allowed, and a side is worked out when either its power or its flow is wanted.
// If several mode flags are set, the first in the order tested below decides; with none, the start
// values are returned.
void pump_limits_at_head(tarq_sys* sys, const tarq_pump& pump, int t, int s, double* p_min, double* p_max, double head,
                         double* q_min, double* q_max, PumpLimitMode mode) {
  Limits limits{sys, pump, t, s, head};
  const bool want_min = p_min != nullptr || q_min != nullptr;
  const bool want_max = p_max != nullptr || q_max != nullptr;
  if (mode.by_consumption) {
    limits.by_consumption(want_min, want_max);
  } else if (mode.by_upflow) {
    limits.by_upflow(want_min, want_max);
  } else if (mode.by_curve) {
    limits.by_curve(want_min, want_max);
  } else if (mode.combined) {
    limits.combined(want_min, want_max);
  }
  if (p_min != nullptr) *p_min = limits.p_min;
  if (q_min != nullptr) *q_min = limits.q_min;
  if (p_max != nullptr) *p_max = limits.p_max;
  if (q_max != nullptr) *q_max = limits.q_max;
}

// All outputs are 0 when the pump has no curve to read.
void TARQ_pump_best_efficiency_point(tarq_sys* sys, const tarq_pump& pump, int t, int s, double* q, double* p,
                                     double head, double* eff, bool clamp) {
  *q = 0.0;
  *p = 0.0;
  if (eff != nullptr) *eff = 0.0;
  if (pump.turb_eff_curves == nullptr || pump.turb_eff_curves->empty()) return;
  const auto [upper, lower] = pump.turb_eff_curves->curves_around(head);
  if (lower == nullptr) return;
  const auto best_x = [](const XY& curve) { return curve.x()[static_cast<size_t>(curve.ymax_index())]; };
  double best = best_x(*lower);
  if (upper != nullptr) {
    const double h_lo = lower->reference_value();
    const double h_hi = upper->reference_value();
    // Linear in head between the two curves' best flows: 20 at head 100 and 24 at head 120 give 20
    // + 10 x 4 / 20 = 22 at head 110.
    best += (head - h_lo) * (best_x(*upper) - best) / (h_hi - h_lo);
  }
  if (clamp) {
    double q_min = 0.0;
    double q_max = 0.0;
    PumpLimitMode combined;
    combined.combined = true;
    pump_limits_at_head(sys, pump, t, s, nullptr, nullptr, head, &q_min, &q_max, combined);
    // The lower limit is applied last, so it prevails if the two limits cross.
    best = std::max(std::min(best, q_max), q_min);
  }
  *q = best;
  // Power is converted after clamping, so it belongs to the flow returned.
  TARQ_pump_p_from_q(sys, pump, p, eff, head, best);
}

// A share of the combined minimum, in power or flow: a p_min of 10 and a setting of 0.5 give 5.
double TARQ_pump_turn_off_limit(tarq_sys* sys, const tarq_pump& pump, int t, int s, bool by_consumption, double head) {
  if (head <= 0.0) return kTurnOffFloor;
  double p_min = 0.0;
  double q_min = 0.0;
  PumpLimitMode combined;
  combined.combined = true;
  pump_limits_at_head(sys, pump, t, s, &p_min, nullptr, head, &q_min, nullptr, combined);
  return (by_consumption ? p_min : q_min) * sys->settings->pump_turn_off_limit;
}

// The smallest limit among the pumps that count, but at least 1e-6, so the result is always
// positive.
double TARQ_plant_pump_turn_off_limit(tarq_sys* sys, tarq_plant& plant, int t, int s, bool by_consumption, double head) {
  if (head <= 0.0) return kTurnOffFloor;
  if (plant.pumps.empty() || TARQ_plant_state(plant, t, s, false) == kPlantUnavailable) return kTurnOffNone;
  double limit = kTurnOffNone;
  for (const tarq_pump* pump : plant.pumps) {
    // A negative t skips the state test, so every pump then counts.
    if (t >= 0 && TARQ_pump_state(*pump, t, s, false) == kUnitOff) continue;
    limit = std::min(limit, TARQ_pump_turn_off_limit(sys, *pump, t, s, by_consumption, head));
  }
  return std::max(limit, kTurnOffFloor);
}
