/*
 * Converts between discharge and production of a generator at a given head, and finds its
 * best-efficiency discharge. The lookups share one view of the turbine curves at a fixed head,
 * which applies the affinity law where it is switched on. Discharge to production is a fixed-point
 * iteration, because the generator efficiency depends on the production being sought; production
 * to discharge knows that efficiency beforehand and solves for the discharge by Newton's method.
 * Efficiencies are stored in percent and used as fractions. Failed conversions are reported
 * through the system's counters and run status, and a usable estimate is still returned, except by
 * the turbine-only solver, which returns false.
 */
#include "objects/generator/unit_production.h"

#include <algorithm>
#include <cmath>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyn_at_reference.h"
#include "objects/generator/unit_limits.h"
#include "records/generator/generator.h"

namespace {

// Tolerances and pass limits of the two iterations.
constexpr double kChangeTolerance = 1e-5;     // Q->P change, P->Q Newton step
constexpr double kProductionTolerance = 0.001;  // MW missed by a converged P->Q
constexpr double kSlopeStep = 0.01;             // m3/s of the difference slope
// Newton's method divides by the slope, so anything smaller than this would throw the next
// discharge far off the curve.
constexpr double kStationarySlope = 1e-10;
constexpr int kQtoPPasses = 100;
constexpr int kPtoQPasses = 100;
constexpr int kTurbineOnlyPasses = 20;
constexpr int kMaxFailureReports = 10;

double hydraulic_factor() { return TARQ_get_gravity() * 0.001; }

const XYN& turbine_curves(const tarq_generator* generator) { return TARQ_generator_turbine_curves(generator); }

// Generator efficiency as a fraction at production P.
double generator_efficiency(const XY& curve, bool spline, double production) {
  return 0.01 * (spline ? curve.spline_y_at(production) : curve.y_at(false, production));
}

// Prints a conversion failure while fewer than ten were printed through the
// counter (message 3203 comes here once per unit and run), folding the kinds into the run status; `stationary` adds the
// stationary-point note.
void report_conversion_failure(tarq_sys* system, int number, int& counter, const tarq_generator* generator,
                               double head, double production, double discharge, double change,
                               bool stationary) {
  // Past the limit neither the message nor the run status is touched; the caller still gets its
  // estimate.
  if (counter >= kMaxFailureReports) return;
  ++counter;
  int status = TARQ_mess_print_mess(system, number, generator->name.c_str(), head, production, discharge, change,
                                    kChangeTolerance);
  if (stationary) {
    status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageDiagnosisWarningText,
                                                            "P->Q calculation ended up in a stationary point"));
  }
  system->run_status = TARQ_worst_status(system->run_status, status);
}

// The turbine efficiency curves at one head, found once for the many
// discharges a Newton iteration tries there.
XYNAtReference turbine_at_head(const tarq_generator* generator, const tarq_sys* system, double head) {
  return {turbine_curves(generator), TARQ_generator_uses_affinity(generator, system) != 0, head};
}

// Turbine efficiency as a fraction at discharge Q.
double turbine_efficiency(const XYNAtReference& turbine, bool spline, double discharge) {
  return 0.01 * turbine.y_at(spline, discharge);
}

// Slope of Q * eta_t(Q) at Q by forward difference; when that vanishes, by
// central and then backward difference (the backward lookup is linear).
// Nothing when every form vanishes: a stationary point.
bool newton_slope(const XYNAtReference& turbine, bool spline, double q, double h, double* slope) {
  const double m = turbine_efficiency(turbine, spline, q + kSlopeStep);
  // This is the product rule, eta + Q * d(eta)/dQ. With efficiency 0.90 at 50 m3/s and 0.8999 at
  // 50.01, the slope is -0.0001 * 50 / 0.01 + 0.90 = 0.40.
  double w = (m - h) * q / kSlopeStep + h;
  if (std::fabs(w) < kStationarySlope) {
    const double r = turbine_efficiency(turbine, false, q - kSlopeStep);
    w = (m - r) * q / (2.0 * kSlopeStep) + h;
    if (std::fabs(w) < kStationarySlope) w = (h - r) * q / kSlopeStep + h;
    // The output slope is left unset here, so callers must test the result before dividing by it.
    if (std::fabs(w) < kStationarySlope) return false;
  }
  *slope = w;
  return true;
}

}  // namespace

const XYN& TARQ_generator_turbine_curves(const tarq_generator* generator) {
  if (!generator->turb_eff_curves) {
    throw TarqCoreException("Generator {:s} has no turbine efficiency curves", generator->name);
  }
  return *generator->turb_eff_curves;
}

int TARQ_generator_uses_affinity(const tarq_generator* generator, const tarq_sys* system) {
  const int universal = system->settings ? system->settings->universal_affinity_flag : -1;
  // A universal flag of -1, also assumed when there are no settings, leaves the choice to each
  // generator. Any other value overrides them all, including 0, which switches the affinity law
  // off everywhere.
  return universal != -1 ? universal : generator->affinity_eq_flag;
}

double TARQ_generator_turbine_efficiency(const tarq_generator* generator, const tarq_sys* system, bool spline,
                                         double discharge, double head) {
  return turbine_efficiency(turbine_at_head(generator, system, head), spline, discharge);
}

double TARQ_generator_production_from_discharge(const tarq_generator* generator, tarq_sys* system, double head,
                                                double discharge) {
  return GeneratorProduction(*generator, *system).at(head, discharge);
}

double GeneratorProduction::at(double head, double discharge) {
  if (discharge == 0.0) return 0.0;
  const tarq_generator* generator = &generator_;
  tarq_sys* system = &system_;
  // The turbine view is kept between calls and moved to the new head, so repeated calls on one
  // object build it from the generator only once.
  turbine_ = turbine_ ? turbine_->at(head) : turbine_at_head(generator, system, head);
  const double eta_t = turbine_efficiency(*turbine_, false, discharge);
  const double hydraulic = discharge * hydraulic_factor() * head;
  const double p0 = hydraulic * eta_t;
  // Without a generator curve there is nothing to iterate. At zero turbine efficiency the
  // production is 0 whatever the generator does.
  if (!generator->gen_eff_curve || eta_t == 0.0) return p0;

  // The generator efficiency depends on the production it gives: iterate to
  // a fixed point.
  double p = p0;
  double previous_change = 1.0;
  double previous_eta = -1.0;
  double next = p0;
  double change = 0.0;
  for (int pass = 1;; ++pass) {
    // Example: 88.29 MW before generator losses and 98 % at that production give 86.52 MW. If the
    // curve reads 97.9 % there, the next value is 86.44 MW, and the steps go on until they differ
    // by at most 1e-5.
    const double eta = generator_efficiency(*generator->gen_eff_curve, false, p) * eta_t;
    next = hydraulic * eta;
    change = std::fabs(next - p);
    // Tested from the second pass on, since the first has no real earlier change to compare with.
    if (pass >= 2 && change > previous_change) break;  // diverging
    if (change <= kChangeTolerance || eta == previous_eta) return next;
    if (pass >= kQtoPPasses) break;
    previous_change = change;
    previous_eta = eta;
    p = next;
  }
  // On failure p and next are still the last two iterates, because the loop breaks before p is
  // updated. Their mean is a fair estimate when the values swing: 86 and 87 MW give 86.5.
  const double result = 0.5 * (p + next);
  report_conversion_failure(system, kMessageDischargeToPowerFailed, system->report_counters.conversion_failures_3204,
                            generator, head, result, discharge, change, false);
  return result;
}

double TARQ_generator_total_efficiency(const tarq_generator* generator, tarq_sys* system, double head,
                                       double discharge) {
  if (discharge == 0.0) return 0.0;
  double eta = TARQ_generator_turbine_efficiency(generator, system, false, discharge, head);
  if (generator->gen_eff_curve) {
    // The generator efficiency must be read at the production that results from this discharge, so
    // the full conversion runs first and may report a failure of its own.
    const double p = TARQ_generator_production_from_discharge(generator, system, head, discharge);
    eta *= generator_efficiency(*generator->gen_eff_curve, false, p);
  }
  return eta;
}

double TARQ_generator_discharge_from_production(const tarq_generator* generator, tarq_sys* system, bool use_start,
                                                bool spline, double head, double production, double start) {
  // This also keeps the head out of the divisor below when it is zero.
  if (production <= 0.0 || head <= 0.0) return 0.0;
  const double eta_g =
      generator->gen_eff_curve ? generator_efficiency(*generator->gen_eff_curve, spline, production) : 1.0;
  const XYNAtReference turbine = turbine_at_head(generator, system, head);
  const double q_max = turbine.xmax();
  const double g = hydraulic_factor();
  // Production is known here, so the generator efficiency is a constant and one equation in Q
  // remains. For 86.52 MW at 100 m and 98 %, the target is 86.52 / (0.00981 * 100 * 0.98) = 90.
  const double target = production / (g * eta_g * head);  // Q * eta_t(Q) wanted

  // Dividing by 0.9 guesses a turbine efficiency of 90 %: a target of 90 starts at 100 m3/s, which
  // is already the answer if the curve reads 90 % there.
  double q = std::min(use_start ? start : target / 0.9, q_max);
  double last_step = 0.0;
  int stationary_points = 0;
  bool converged = false;
  for (int pass = 0; pass < kPtoQPasses; ++pass) {
    const double h = turbine_efficiency(turbine, spline, q);
    double w = 0.0;
    if (!newton_slope(turbine, spline, q, h, &w)) {
      // A flat curve: start again once from the largest discharge.
      if (++stationary_points == 1) {
        q = q_max;
        continue;
      }
      break;
    }
    const double u = (q * h - target) / w;
    last_step = std::fabs(u);
    // Both tests are needed: a small step alone can come from a steep slope while the production
    // is still missed by more than the tolerance.
    if (last_step <= kChangeTolerance &&
        std::fabs(production - h * g * head * q * eta_g) <= kProductionTolerance) {
      // The curves hold their end efficiency beyond the largest discharge, so
      // a production the turbine cannot give converges out there: that is
      // a failure, reported, and the result is capped below.
      converged = q <= q_max;
      break;
    }
    q -= u;
  }
  // Newton steps are not bounded inside the loop, so the last value may be negative or beyond the
  // curve; the result is confined to 0 through the largest discharge.
  const double capped = std::min(std::max(0.0, q), q_max);
  if (!converged && system->report_counters.p_to_q_failed_3203.insert(generator).second) {
    // The counter starts at zero for every report, so the limit of ten does not apply here. What
    // holds repeats back is the set, which admits each generator once until it is emptied.
    int reports = 0;
    report_conversion_failure(system, kMessagePowerToDischargeFailed, reports, generator, head, production, capped,
                              last_step, stationary_points >= 2);
  }
  return capped;
}

bool TARQ_generator_turbine_discharge_for_production(const tarq_generator* generator, const tarq_sys* system,
                                                     bool spline, double head, double production, double start,
                                                     double* discharge) {
  *discharge = 0.0;
  // No production or no head counts as solved, with a discharge of 0.
  if (production <= 0.0 || head <= 0.0) return true;
  const double g = hydraulic_factor();
  // Generator efficiency is left out, so the production meant here is the turbine's own output.
  const double target = production / (g * head);
  const XYNAtReference turbine = turbine_at_head(generator, system, head);
  // The start is taken as given, and the result is not capped either: a converged discharge may
  // lie beyond the curve's largest one.
  double q = start;
  bool restarted_negative = false;
  bool restarted_stationary = false;
  for (int pass = 0; pass < kTurbineOnlyPasses; ++pass) {
    const double h = turbine_efficiency(turbine, spline, q);
    double w = 0.0;
    if (!newton_slope(turbine, spline, q, h, &w)) {
      // Each kind of restart is allowed once. A second flat spot or a second negative discharge
      // ends the search with false, no message and a discharge of 0.
      if (restarted_stationary) return false;
      restarted_stationary = true;
      q = turbine.xmax();
      continue;
    }
    const double u = (q * h - target) / w;
    if (std::fabs(u) <= kChangeTolerance && std::fabs(production - h * g * head * q) <= kProductionTolerance) {
      *discharge = q;
      return true;
    }
    q -= u;
    if (q < 0.0) {
      if (restarted_negative) return false;
      restarted_negative = true;
      // The caller's start led below zero, so the search begins again from the discharge that 90 %
      // efficiency would need.
      q = target / 0.9;
    }
  }
  return false;
}

namespace {

// Best-efficiency discharge of one curve, moved to head H by the affinity
// law when the switch is on.
double curve_best_discharge(const XY& curve, bool affine, double head) {
  const double x = curve.x()[curve.ymax_index()];
  return affine ? curve.affine_x(true, x, head) : x;
}

}  // namespace

double TARQ_generator_best_efficiency_discharge(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                                bool clamp, double head) {
  const XYN* curves = generator->turb_eff_curves.get();
  // Without curves the result is 0 even when clamping is asked for; the limits are not consulted.
  if (curves == nullptr || curves->empty()) return 0.0;
  const bool affine = TARQ_generator_uses_affinity(generator, system) != 0;
  double q = 0.0;
  if (curves->size() == 1) {
    q = curve_best_discharge(curves->curve(0), affine, head);
  } else {
    const XY* below = curves->nearest_at_or_below(head);
    const XY* above = curves->nearest_at_or_above(head);
    // When the head equals a curve's reference, both searches can return the same curve, and
    // interpolating would divide by zero. That case, and a head with curves on one side only, uses
    // the nearest curve.
    if (below != nullptr && above != nullptr && below != above) {
      const double qb = curve_best_discharge(*below, affine, head);
      const double qa = curve_best_discharge(*above, affine, head);
      // Linear in head: with best points of 90 m3/s at 100 m and 110 m3/s at 120 m, a head of 105
      // m gives 90 + 20 / 20 * 5 = 95 m3/s.
      q = qb + (qa - qb) / (above->reference_value() - below->reference_value()) *
                   (head - below->reference_value());
    } else {
      q = curve_best_discharge(curves->nearest_either_side(head), affine, head);
    }
  }
  if (clamp) {
    const double q_max = TARQ_generator_max_discharge_at_head(generator, system, t, s, true, head);
    const double q_min = TARQ_generator_min_discharge_at_head(generator, system, t, s, true, head);
    // The minimum is applied last, so it wins if the limits at this head cross.
    q = std::max(q_min, std::min(q_max, q));
  }
  return q;
}

bool TARQ_generator_has_single_point_curve(const tarq_generator* generator) {
  if (!generator->turb_eff_curves || generator->turb_eff_curves->empty()) return false;
  // Only the first curve is examined; the point counts of further curves do not affect the answer.
  return generator->turb_eff_curves->curve(0).point_count() == 1;
}
