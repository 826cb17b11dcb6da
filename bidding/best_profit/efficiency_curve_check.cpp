/*
 * Readies efficiency curves for spline interpolation: each one is checked for enough points and
 * then gets its coefficients computed in place. Generators are handled first, each with its
 * generator curve ahead of its turbine curves, then the needle combinations. Both kinds of turbine
 * curve set go through one helper, and a fault leaves by exception, which ends the walk.
 */
#include "bidding/best_profit/efficiency_curve_check.h"

#include <string>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"

namespace {

constexpr int kLeastPoints = 2;

unsigned point_count(const XY& curve) { return static_cast<unsigned>(curve.point_count()); }

// The turbine curves of a generator or needle combination, named in the
// messages by `kind` (a missing set) and `owner` (a short curve).
void prepare_turbine_curves(XYN* curves, const std::string& name, const char* kind, const char* owner) {
  const std::string utf8 = ISO8859_1toUTF8(name);
  if (curves == nullptr || curves->empty()) throw TarqCoreException("{:s} {:s} has no turb_eff_curves", kind, utf8);
  for (int i = 0; i < curves->size(); ++i) {
    XY& curve = curves->curve(i);
    // The count is tested before the coefficients are computed: one point is refused, two are
    // enough.
    if (curve.point_count() < kLeastPoints) {
      throw TarqCoreException("A curve in turb_eff_curves on {:s} {:s} has too few points ({})", owner, utf8,
                              point_count(curve));
    }
    curve.compute_spline_coefficients();
  }
}

}  // namespace

void check_turb_eff_curves(tarq_sys* system) {
  for (const auto& generator : system->generators) {
    // The generator curve is optional: a generator without one passes. This test comes before the
    // Pelton skip below, so Pelton generators have theirs checked too.
    if (XY* curve = generator->gen_eff_curve.get()) {
      if (curve->point_count() < kLeastPoints) {
        throw TarqCoreException("The gen_eff_curve on generator {:s} has too few points ({})",
                                ISO8859_1toUTF8(generator->name), point_count(*curve));
      }
      curve->compute_spline_coefficients();
    }
    // A Pelton generator's turbine curves are held by its needle combinations.
    if (generator->type == kPeltonGeneratorType) continue;
    prepare_turbine_curves(generator->turb_eff_curves.get(), generator->name, "Generator", "generator");
  }
  for (const auto& needle_comb : system->needle_combs) {
    prepare_turbine_curves(needle_comb->turb_eff_curves.get(), needle_comb->name, "Needle_combination",
                           "needle_combination");
  }
}
