// Conversions between a pump's power and upflow at a head.
#include "objects/pump/pump_conversion.h"

#include <algorithm>
#include <cmath>

#include "core/messages/message_callbacks.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/pump/pump.h"

namespace {

constexpr int kFailureReports = 10;
constexpr int kMaxPasses = 100;
constexpr double kConverged = 1e-5;
constexpr double kConversionCap = 99999.99;
constexpr double kPercent = 0.01;

// Hydraulic power per unit of flow and efficiency at head H (MW per m3/s).
double power_factor(double head) { return 0.001 * TARQ_get_gravity() * head; }

// Reports a failed conversion while fewer than ten of its kind were.
void report_failure(tarq_sys* sys, int number, int& count, const tarq_pump& pump, double head, double p, double q,
                    double diff) {
  if (count >= kFailureReports) return;
  ++count;
  TARQ_mess_print_mess(sys, number, pump.name.c_str(), head, p, q, diff, kConverged);
}

// Message 1230 pending for an efficiency outside -0.1 to 1.1; its kind, else 0.
int check_efficiency(tarq_sys* sys, const char* function, const tarq_pump& pump, double head, double p, double q,
                     double eff) {
  if (eff >= -0.1 && eff <= 1.1) return 0;
  return TARQ_mess_set_mess(sys, kMessageInvalidEfficiency, function, pump.name.c_str(), head, p, q, eff);
}

double motor_efficiency(const tarq_pump& pump, double p) {
  return pump.gen_eff_curve != nullptr ? pump.gen_eff_curve->y_at(false, p) * kPercent : 1.0;
}

struct Converted {
  double value = 0.0;
  double eff = 0.0;
};

// Power from upflow: fixed point on the motor efficiency over power.
Converted power_from_upflow(tarq_sys* sys, const tarq_pump& pump, double head, double q) {
  if (pump.turb_eff_curves == nullptr) throw TarqCoreException("Pump {:s} has no efficiency curves", pump.name);
  const double e = pump.turb_eff_curves->y_at(false, false, q, head) * kPercent;
  // A pump efficiency of 0 would make the power infinite: no power is
  // reported for such a point.
  if (e == 0.0) return {0.0, 0.0};
  const double c = power_factor(head) * q;
  const double p0 = c / e;
  if (pump.gen_eff_curve == nullptr) return {p0, e};
  double eta_prev = e;
  double p_cur = p0;
  double d = 1.0;
  for (int i = 1;; ++i) {
    const double eta = motor_efficiency(pump, p_cur) * e;
    if (eta == 0.0) return {p_cur, eta_prev};
    const double p_new = c / eta;
    const double d_new = std::fabs(p_new - p_cur);
    if (i == 1 || (d_new <= d && (i <= kMaxPasses || d_new <= kConverged))) {
      if (d_new <= kConverged || eta == eta_prev) return {p_new, eta};
      p_cur = p_new;
      d = d_new;
      eta_prev = eta;
      continue;
    }
    if (d_new > d) return {(p_new + p_cur) / 2.0, (eta_prev + eta) / 2.0};
    const Converted result{std::min(p_new, kConversionCap), (eta_prev + eta) / 2.0};
    report_failure(sys, kMessageDischargeToPowerFailed, sys->report_counters.conversion_failures_3204, pump, head,
                   result.value, q, d_new);
    return result;
  }
}

// The curves around a head, one of them alone when only one exists or both
// are the same.
struct CurvePair {
  const XY* lower = nullptr;
  const XY* upper = nullptr;
};

CurvePair curves_at(const tarq_pump& pump, double head) {
  if (pump.turb_eff_curves == nullptr || pump.turb_eff_curves->empty()) return {};
  const auto [upper, lower] = pump.turb_eff_curves->curves_around(head);
  return {lower, upper};
}

double best_efficiency(const XY& curve) { return curve.y()[static_cast<size_t>(curve.ymax_index())] * kPercent; }

// Efficiency at flow q: blended between two curves, or on the one curve.
double efficiency_at(const tarq_pump& pump, const CurvePair& curves, double head, double q) {
  if (curves.upper != nullptr) return pump.turb_eff_curves->y_at(false, false, q, head) * kPercent;
  return curves.lower->y_at(false, q) * kPercent;
}

// Upflow from power: fixed point on the pump efficiency over flow.
Converted upflow_from_power(tarq_sys* sys, const tarq_pump& pump, const CurvePair& curves, double head, double p) {
  const double eta_m = motor_efficiency(pump, p);
  const double hydraulic = eta_m * p;
  const double c = power_factor(head);
  if (c == 0.0) return {0.0, 0.0};
  double q0 = 0.0;
  if (curves.upper != nullptr) {
    const double h_lo = curves.lower->reference_value();
    const double h_hi = curves.upper->reference_value();
    const double w_lo = best_efficiency(*curves.lower);
    const double w_hi = best_efficiency(*curves.upper);
    q0 = ((head - h_lo) * (w_hi - w_lo) / (h_hi - h_lo) + w_lo) * hydraulic / c;
  } else {
    q0 = best_efficiency(*curves.lower) * hydraulic / c;
  }
  double e1 = efficiency_at(pump, curves, head, q0);
  double q1 = hydraulic * e1 / c;
  double d = std::fabs(q1 - q0);
  for (int i = 1; d > kConverged;) {
    const double e = efficiency_at(pump, curves, head, q1);
    const double q2 = hydraulic * e / c;
    const double d2 = std::fabs(q2 - q1);
    if (d2 > d) return {(q2 + q1) / 2.0, (e + e1) / 2.0 * eta_m};
    ++i;
    if (i > kMaxPasses && d2 > kConverged) {
      const Converted result{std::min(q2, kConversionCap), (e + e1) / 2.0 * eta_m};
      if (sys->report_counters.p_to_q_failed_3203.insert(&pump).second) {
        int reports = 0;
        report_failure(sys, kMessagePowerToDischargeFailed, reports, pump, head, p, result.value, d2);
      }
      return result;
    }
    q1 = q2;
    d = d2;
    e1 = e;
  }
  return {q1, e1 * eta_m};
}

// Prints a pending message after a failed check and, for kinds 4 and 5,
// runs the exit callbacks; computation goes on with the values found.
void handle_status(tarq_sys* sys, int status) {
  if (status == 0) return;
  TARQ_mess_flush(sys);
  if (status == 4 || status == 5) TARQ_run_exit_callbacks(sys);
}

}  // namespace

double TARQ_pump_max_curve_upflow(const tarq_pump& pump) {
  double largest = 0.0;
  if (pump.turb_eff_curves == nullptr) return largest;
  for (int i = 0; i < pump.turb_eff_curves->size(); ++i) {
    const XY& curve = pump.turb_eff_curves->curve(i);
    if (!curve.empty()) largest = std::max(largest, curve.xmax());
  }
  return largest;
}

int TARQ_pump_find_p_from_q_mess(tarq_sys* sys, const tarq_pump& pump, double* p, double* eff, double head, double q) {
  Converted result;
  if (q != 0.0) result = power_from_upflow(sys, pump, head, q);
  *p = result.value;
  if (eff != nullptr) *eff = result.eff;
  return check_efficiency(sys, "TARQ_pump_find_p_from_q_mess", pump, head, result.value, q, result.eff);
}

int TARQ_pump_find_q_from_p_mess(tarq_sys* sys, const tarq_pump& pump, double* q, double* eff, double head, double p) {
  Converted result;
  const CurvePair curves = curves_at(pump, head);
  if (curves.lower != nullptr && p != 0.0) result = upflow_from_power(sys, pump, curves, head, p);
  *q = result.value;
  if (eff != nullptr) *eff = result.eff;
  return check_efficiency(sys, "TARQ_pump_find_q_from_p_mess", pump, head, p, result.value, result.eff);
}

void TARQ_pump_p_from_q(tarq_sys* sys, const tarq_pump& pump, double* p, double* eff, double head, double q) {
  handle_status(sys, TARQ_pump_find_p_from_q_mess(sys, pump, p, eff, head, q));
}

void TARQ_pump_q_from_p(tarq_sys* sys, const tarq_pump& pump, double* q, double* eff, double head, double p) {
  handle_status(sys, TARQ_pump_find_q_from_p_mess(sys, pump, q, eff, head, p));
}
