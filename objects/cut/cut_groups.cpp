// Cut groups and cut inflow series; see cut_groups.h.
#include "objects/cut/cut_groups.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/cut/water_values.h"
#include "objects/market/markets.h"
#include "objects/naming/named_objects.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/market/market.h"
#include "records/reservoir/reservoir.h"
#include "records/scenario.h"

namespace {

// Prepares the cuts that value the water left at the end of the horizon, and evaluates them at the
// last solution. Weekly inflows feed the adjusted right-hand sides, while the average price of the
// last week picks two cut sets per scenario and their weights. The results are stored in the
// groups and series, where a filled vector marks work already done. The end value then finds the
// binding cut of both sets and sums over the scenarios by probability.
constexpr double kWeekHours = 168.0;
// m3/s over one hour in Mm3.
constexpr double kInflowHourToVolume = 0.0036;
// A price level this close to the average price is the price of that set.
constexpr double kPriceLevelTolerance = 1e-6;

int scenario_count(const tarq_sys* system) { return std::max(1, system->n_scenarios); }
int step_count(const tarq_sys* system) {
  return system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
}
double hours_of_step(const tarq_sys* system, int t) {
  return step_hours(system->time_resolution->time_unit, system->time_resolution->step_lengths[t]);
}

// Walks back from the last step summing f(t) x hours and the hours until a
// week is covered or step 0 is included; gives (weighted sum, hours).
template <typename PerStep>
std::pair<double, double> last_week_sum(const tarq_sys* system, PerStep per_step) {
  double weighted = 0.0;
  double hours = 0.0;
  // The step that reaches the week is taken whole, so the hours may exceed 168: steps of 50 hours
  // give 4 steps and 200 hours. Callers therefore divide by the hours returned.
  for (int t = step_count(system) - 1; t >= 0 && hours < kWeekHours; --t) {
    const double h = hours_of_step(system, t);
    weighted += per_step(t) * h;
    hours += h;
  }
  return {weighted, hours};
}

// ---- Weekly inflow ----

void weekly_inflow(tarq_sys* system, cut_inflow_series& series) {
  const int scenarios = scenario_count(system);
  // Sized even for a series without reservoirs, because an empty vector would make the preparation
  // run again.
  series.weekly_inflow.assign(static_cast<std::size_t>(scenarios), 0.0);
  if (series.reservoirs.empty()) return;
  const int steps = step_count(system);
  series.connected_inflow = std::make_unique<TimeSeries>(scenarios, 0, 0, system->time_resolution->start_time.c_str(),
                                                         system->time_resolution->time_unit, 0, kInterpolateHoldPrevious,
                                                         unit::M3S, steps, scenarios > 1);
  for (int t = 0; t < steps; ++t) series.connected_inflow->set_offset(t, step_offset(system, t));
  for (int s = 0; s < scenarios; ++s) {
    for (int t = 0; t < steps; ++t) {
      double inflow = 0.0;
      for (const tarq_reservoir* reservoir : series.reservoirs) inflow += lp_value_or(reservoir->inflow.get(), t, s, 0.0);
      series.connected_inflow->set_value(t, s, inflow);
    }
    const auto [volume, hours] = last_week_sum(system, [&](int t) {
      return series.connected_inflow->get_value(t, s) * kInflowHourToVolume;
    });
    // Scales the sum to exactly one week: 10 m3/s over 200 hours is 7.2 Mm3, which gives 168 x 7.2
    // / 200 = 6.048 Mm3.
    series.weekly_inflow[static_cast<std::size_t>(s)] = hours > 0.0 ? kWeekHours * volume / hours : 0.0;
  }
}

// ---- Price weights ----

void weights_of(cut_group& group, int s, double price) {
  // The defaults put full weight on set 0 and leave the lower side unused (-1). They stand as they
  // are when there are fewer than two sets, whatever the price.
  const auto at = static_cast<std::size_t>(s);
  group.index_up[at] = 0;
  group.index_down[at] = -1;
  group.weight_up[at] = 1.0;
  group.weight_down[at] = 0.0;
  const int sets = group.rhs != nullptr ? group.rhs->size() : 0;
  if (sets < 2) return;
  int up = -1;
  int down = -1;
  for (int k = 0; k < sets; ++k) {
    const double level = group.rhs->curve(k).reference_value();
    if (std::fabs(level - price) < kPriceLevelTolerance) {
      group.index_up[at] = k;
      return;
    }
    // The upper set is the one with the lowest level at or above the price, the lower set the one
    // with the highest level below it.
    if (level - price >= 0.0 && (up < 0 || level < group.rhs->curve(up).reference_value())) up = k;
    if (price - level > 0.0 && (down < 0 || level > group.rhs->curve(down).reference_value())) down = k;
  }
  group.index_up[at] = up;
  group.index_down[at] = down;
  // A price above every level leaves no upper set, so the lower one takes all the weight. A price
  // below every level needs no branch, as the default weights already fit.
  if (up < 0) {
    group.weight_up[at] = 0.0;
    group.weight_down[at] = 1.0;
  } else if (down >= 0) {
    const double r_up = group.rhs->curve(up).reference_value();
    const double r_down = group.rhs->curve(down).reference_value();
    // Linear interpolation between the levels: with 20 and 40 and a price of 25, the upper set
    // gets 0.25 and the lower 0.75. The divisor cannot be 0, since a level within the tolerance of
    // the price has returned above.
    const double m = (price - r_down) / (r_up - r_down);
    group.weight_up[at] = m;
    group.weight_down[at] = 1.0 - m;
  }
}

void price_weights(tarq_sys* system) {
  const int scenarios = scenario_count(system);
  // Every vector gets one entry per scenario before any is written, including the binding values,
  // which stay 0 until the end value is computed.
  for (const auto& group : system->cut_groups) {
    const auto n = static_cast<std::size_t>(scenarios);
    group->index_up.assign(n, 0);
    group->index_down.assign(n, -1);
    group->weight_up.assign(n, 1.0);
    group->weight_down.assign(n, 0.0);
    group->binding_value_up.assign(n, 0.0);
    group->binding_value_down.assign(n, 0.0);
  }
  for (int s = 0; s < scenarios; ++s) {
    const double price = TARQ_last_week_average_price(system, s);
    for (const auto& group : system->cut_groups) weights_of(*group, s, price);
  }
}

// ---- Adjusted right-hand sides ----

// y of point i of curve k of a curve family, naming what lacks it.
const XY& curve_with_point(const XYN* curves, int k, int i, const cut_group& group, const std::string& owner) {
  if (curves == nullptr || k >= curves->size() || i >= curves->curve(k).point_count()) {
    throw TarqCoreException("Cut group {:s}: {:s} has no coefficient for cut {:d} of cut set {:d}", group.name, owner, i,
                            k);
  }
  return curves->curve(k);
}

// The cut's reference volume times its water value, summed over the group's reservoirs. It moves
// the cut from its reference point to volume zero, so that later code can subtract coefficient
// times actual volume.
double reservoir_term(const cut_group& group, int k, int i) {
  double term = 0.0;
  for (const tarq_reservoir* reservoir : group.reservoirs) {
    const XY& curve = curve_with_point(reservoir->water_value_input.get(), k, i, group, reservoir->name);
    term += curve.x()[i] * curve.y()[i];
  }
  return term;
}

double inflow_term(const cut_group& group, int k, int i, int s) {
  double term = 0.0;
  for (const cut_inflow_series* series : group.inflow_series) {
    // A series without reservoirs, coefficients or this cut set adds nothing, but a set that lacks
    // the single cut is an error and throws.
    if (series->reservoirs.empty() || series->cut_coeffs == nullptr || k >= series->cut_coeffs->size()) continue;
    const XY& curve = curve_with_point(series->cut_coeffs.get(), k, i, group, series->name);
    term += (curve.x()[i] - series->weekly_inflow[static_cast<std::size_t>(s)]) * curve.y()[i];
  }
  return term;
}

// Makes one copy of the right-hand sides per scenario, since the weekly inflow differs between
// them. The sign is turned to that of a cost: a right-hand side of 500 at reference volume 100
// with coefficient 2 becomes 200 - 500 = -300 when there is no inflow term.
void adjusted_rhs(tarq_sys* system, cut_group& group) {
  const int scenarios = scenario_count(system);
  group.adjusted_rhs.clear();
  if (group.rhs == nullptr) return;
  for (int s = 0; s < scenarios; ++s) {
    XYN adjusted(*group.rhs);
    for (int k = 0; k < adjusted.size(); ++k) {
      std::span<double> y = adjusted.curve(k).y_values();
      for (int i = 0; i < static_cast<int>(y.size()); ++i) {
        y[i] = inflow_term(group, k, i, s) + reservoir_term(group, k, i) - group.rhs->curve(k).y()[i];
      }
    }
    group.adjusted_rhs.push_back(std::move(adjusted));
  }
}

// A scenario without a record or a probability, or with one below 1e-10, counts with full weight.
double scenario_probability(const tarq_sys* system, int s) {
  if (s >= static_cast<int>(system->scenarios.size())) return 1.0;
  const double p = lp_value_or(system->scenarios[static_cast<std::size_t>(s)]->probability.get(), 0, 0, 1.0);
  return p < 1e-10 ? 1.0 : p;
}

}  // namespace

cut_group* TARQ_cut_group_create(tarq_sys* system, std::string_view name) {
  return TARQ_find_or_create_named(*system, system->cut_groups, name);
}

cut_inflow_series* TARQ_cut_inflow_series_create(tarq_sys* system, std::string_view name) {
  return TARQ_find_or_create_named(*system, system->inflow_series, name);
}

double TARQ_last_week_average_price(const tarq_sys* system, int s) {
  const TARQ_MULTI_MARKET* market = TARQ_first_energy_market(system);
  if (market == nullptr) return 0.0;
  const auto [weighted, hours] =
      last_week_sum(system, [&](int t) { return lp_value_or(market->sale_price.get(), t, s, 0.0); });
  return hours > 0.0 ? weighted / hours : 0.0;
}

// One group with weights answers for all of them, because the weights of all groups are made in
// one go.
bool TARQ_cut_groups_weighted(const tarq_sys* system) {
  return std::any_of(system->cut_groups.begin(), system->cut_groups.end(),
                     [](const auto& group) { return !group->weight_up.empty(); });
}

void TARQ_cut_groups_prepare(tarq_sys* system) {
  // The inflows must come first, as the adjusted right-hand sides read them. Later calls keep what
  // is there, so a changed input has an effect only after the vectors made from it are cleared.
  for (const auto& series : system->inflow_series) {
    if (series->weekly_inflow.empty()) weekly_inflow(system, *series);
  }
  if (!TARQ_cut_groups_weighted(system)) price_weights(system);
  for (const auto& group : system->cut_groups) {
    if (group->adjusted_rhs.empty()) adjusted_rhs(system, *group);
  }
}

std::pair<int, double> cut_group::binding_cut(int k, int t, int s) const {
  return binding_cut_at(k, s, [t, s](const tarq_reservoir& reservoir) {
    return TARQ_reservoir_result_volume(reservoir, t, s);
  });
}

// The binding cut is the one with the largest value, which in the sign of a cost is the one that
// values the water lowest. An unknown set or scenario gives cut -1 and value 0, so an unused side
// of the weights adds nothing.
std::pair<int, double> cut_group::binding_cut_at(int k, int s,
                                                 const std::function<double(const tarq_reservoir&)>& volume) const {
  if (k < 0 || s < 0 || s >= static_cast<int>(adjusted_rhs.size())) return {-1, 0.0};
  const XYN& sets = adjusted_rhs[static_cast<std::size_t>(s)];
  if (k >= sets.size()) return {-1, 0.0};
  const std::vector<double>& rhs_values = sets.curve(k).y();
  int best = -1;
  double best_value = 0.0;
  for (int i = 0; i < static_cast<int>(rhs_values.size()); ++i) {
    double value = rhs_values[i];
    for (const tarq_reservoir* reservoir : reservoirs) {
      const XY& curve = curve_with_point(reservoir->water_value_input.get(), k, i, *this, reservoir->name);
      // With the adjusted value -300 and coefficient 2, a volume of 150 gives -300 - 300 = -600,
      // the negative of the 600 that the water is worth.
      value -= curve.y()[i] * volume(*reservoir);
    }
    // The first cut is taken whatever its value, since all of them may be negative; ties keep the
    // earlier cut.
    if (best < 0 || value > best_value) {
      best = i;
      best_value = value;
    }
  }
  return {best, best_value};
}

// Needs the preparation before it, which sizes the binding values. The volumes are read at the
// index one past the last step, the end of the horizon, and the result keeps the cuts' cost sign.
void TARQ_cut_groups_end_value(tarq_sys* system) {
  const int steps = step_count(system);
  for (const auto& group : system->cut_groups) {
    group->expected_end_value = 0.0;
    for (int s = 0; s < static_cast<int>(group->weight_up.size()); ++s) {
      const auto at = static_cast<std::size_t>(s);
      group->binding_value_up[at] = group->binding_cut(group->index_up[at], steps, s).second;
      group->binding_value_down[at] = group->binding_cut(group->index_down[at], steps, s).second;
      group->expected_end_value += scenario_probability(system, s) *
                                   (group->weight_down[at] * group->binding_value_down[at] +
                                    group->weight_up[at] * group->binding_value_up[at]);
    }
  }
}

int TARQ_cut_groups_iteration(const LpBuildCall& call) {
  TARQ_cut_groups_prepare(call.system);
  TARQ_cut_groups_end_value(call.system);
  return 0;
}
