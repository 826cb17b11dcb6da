#include "objects/generator/unit_limits.h"

#include <algorithm>
#include <memory>

#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_links.h"
#include "objects/generator/unit_production.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// The value of a flagged limit series at (t, s), or 1e40; every series is
// skipped without a time step.
double limit_value(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flags, int32_t t,
                   int32_t s) {
  if (t < 0) return kValueNotGiven;
  return TARQ_flagged_series_value(series.get(), flags.get(), t, s);
}

// Raises (or lowers) `value` to a limit that is given.
double raise_to(double value, double limit) { return is_given(limit) ? std::max(value, limit) : value; }
double lower_to(double value, double limit) { return is_given(limit) ? std::min(value, limit) : value; }

const XYN& turbine_curves(const tarq_generator* generator) { return TARQ_generator_turbine_curves(generator); }

// The needle combination whose curves a Pelton generator holds lent, whose
// own discharge-limit curves go with them; 0 otherwise.
int32_t lent_needle_comb(const tarq_generator* generator) {
  const bool lent = generator->type == kPeltonGeneratorType && generator->needle_comb_lent != 0 &&
                    generator->turb_eff_curves != nullptr;
  return lent ? generator->selected_needle_comb : 0;
}

// Evaluates `rule` (needle index -> value) once (for the lent needle
// combination when one is lent), or once per needle combination with it
// lent to the generator, combining the values with `combine`; `none` when
// the generator is iterated by needle combinations but has none. The
// combinations tried go back on every exit: a rule that throws (a head no
// curve reaches) must not leave one without its curves.
template <typename Rule, typename Combine>
double over_needle_combs(tarq_generator* generator, double none, Combine combine, Rule rule) {
  int32_t count = 0;
  if (!TARQ_unit_iterates_needle_combs(generator, &count)) return rule(lent_needle_comb(generator));
  LentNeedleCombs tried;
  double result = none;
  for (int32_t i = 0; i < count; ++i) {
    tried.lend(*generator, i);
    const double value = rule(i);
    result = i == 0 ? value : combine(result, value);
  }
  return result;
}

const auto kSmaller = [](double a, double b) { return std::min(a, b); };
const auto kLarger = [](double a, double b) { return std::max(a, b); };

// The plant's own production limit when the plant has this generator alone.
double single_unit_plant_max_p(const tarq_generator* generator, int32_t t, int32_t s) {
  const tarq_plant* plant = TARQ_unit_plant(generator);
  if (plant == nullptr || plant->num_gen != 1) return kValueNotGiven;
  return limit_value(plant->max_p_constr, plant->max_p_constr_flag, t, s);
}

double min_production_limit(const tarq_generator* generator, int32_t t, int32_t s) {
  return raise_to(generator->p_min, limit_value(generator->min_p_constr, generator->min_p_constr_flag, t, s));
}

double max_production_limit(const tarq_generator* generator, int32_t t, int32_t s) {
  const double p = lower_to(generator->p_max, limit_value(generator->max_p_constr, generator->max_p_constr_flag, t, s));
  return lower_to(p, single_unit_plant_max_p(generator, t, s));
}

// Discharge range of needle combination i from the curves and the discharge
// series alone.
double min_discharge_by_curves(tarq_generator* generator, int32_t i, int32_t t, int32_t s, double head) {
  double q = turbine_curves(generator).xmin_at_ref(head);
  if (const XY* curve = TARQ_generator_min_discharge_curve(generator, i)) q = std::max(q, curve->y_at(false, head));
  return raise_to(q, limit_value(generator->min_q_constr, generator->min_q_constr_flag, t, s));
}

double max_discharge_by_curves(tarq_generator* generator, tarq_sys* system, int32_t i, int32_t t, int32_t s,
                               double head) {
  double q = turbine_curves(generator).xmax_at_ref(head);
  if (const XY* curve = TARQ_generator_max_discharge_curve(generator, i)) q = std::min(q, curve->y_at(false, head));
  q = lower_to(q, limit_value(generator->max_q_constr, generator->max_q_constr_flag, t, s));
  if (t >= 0 && generator->max_q_limit_rsv_down) {
    q = std::min(q, generator->max_q_limit_rsv_down->y_at(false, TARQ_unit_outlet_level(system, generator, t, s)));
  }
  return q;
}

double discharge_for(tarq_generator* generator, tarq_sys* system, double head, double production) {
  return TARQ_generator_discharge_from_production(generator, system, false, false, head, production, 0.0);
}

}  // namespace

const XY* TARQ_generator_min_discharge_curve(const tarq_generator* generator, int32_t i) {
  if (generator->type == 8 && i >= 0 && i < generator->num_needle_comb) {
    const tarq_needle_comb* needle = TARQ_unit_needle_comb(generator, i);
    if (needle != nullptr && needle->min_discharge) return needle->min_discharge.get();
  }
  return generator->min_discharge.get();
}

const XY* TARQ_generator_max_discharge_curve(const tarq_generator* generator, int32_t i) {
  if (generator->type == 8 && i >= 0 && i < generator->num_needle_comb) {
    const tarq_needle_comb* needle = TARQ_unit_needle_comb(generator, i);
    if (needle != nullptr && needle->max_discharge) return needle->max_discharge.get();
  }
  return generator->max_discharge.get();
}

double TARQ_generator_min_discharge_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                            bool production_flag, double head) {
  return over_needle_combs(generator, 0.0, kSmaller, [&](int32_t i) {
    double q = min_discharge_by_curves(generator, i, t, s, head);
    if (production_flag) q = std::max(q, discharge_for(generator, system, head, min_production_limit(generator, t, s)));
    return q;
  });
}

double TARQ_generator_max_discharge_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                            bool production_flag, double head) {
  return over_needle_combs(generator, 100000.0, kLarger, [&](int32_t i) {
    double q = max_discharge_by_curves(generator, system, i, t, s, head);
    if (production_flag) q = std::min(q, discharge_for(generator, system, head, max_production_limit(generator, t, s)));
    return q;
  });
}

double TARQ_generator_min_production_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                             bool discharge_flag, double head) {
  return over_needle_combs(generator, 0.0, kSmaller, [&](int32_t i) {
    double p = min_production_limit(generator, t, s);
    if (discharge_flag) {
      const double q = min_discharge_by_curves(generator, i, t, s, head);
      p = std::max(p, TARQ_generator_production_from_discharge(generator, system, head, q));
    }
    return p;
  });
}

double TARQ_generator_max_production_at_head(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                             bool discharge_flag, double head) {
  return over_needle_combs(generator, 0.0, kLarger, [&](int32_t i) {
    double p = max_production_limit(generator, t, s);
    if (discharge_flag) {
      const double q = max_discharge_by_curves(generator, system, i, t, s, head);
      p = std::min(p, TARQ_generator_production_from_discharge(generator, system, head, q));
    }
    return std::max(0.0, p);
  });
}

double TARQ_generator_largest_p_max(const tarq_generator& generator) {
  if (generator.type != kPeltonGeneratorType || generator.needle_combs.empty()) return generator.p_max;
  double largest = generator.needle_combs.front()->p_max;
  for (const tarq_needle_comb* comb : generator.needle_combs) largest = std::max(largest, comb->p_max);
  return largest;
}
