/*
 * Turns trial discharges into net heads and productions, and searches the other way by repeated
 * passes. A plant's total flow sets the common losses, each penstock adds its own, and the
 * resulting heads feed the turbine and generator efficiencies. The limit and inverse searches
 * alternate between discharges and heads until the discharges settle, while the marginal step
 * compares productions before and after one unit's change. Selected needle combinations are state
 * on the generators that the turbine curves depend on, so a caller that wants the old selection
 * back must save it before asking for limits.
 */
#include "bidding/best_profit/bp_plant_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bidding/best_profit/bp_work_records.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/head/plant_head.h"
#include "objects/head/plant_head_losses.h"
#include "objects/junction/junction_head_loss.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/river/river.h"

namespace {

// Serves as the threshold for discharge and for head; at or below it a unit produces nothing.
constexpr double kNoFlow = 1e-6;
constexpr int kGeneratorEfficiencyValues = 20;
constexpr double kGeneratorEfficiencySettled = 1e-4;
constexpr int kInversePasses = 20;
constexpr double kInverseSettled = 0.001;
constexpr int kLimitPasses = 10;
constexpr double kLimitSettled = 1e-6;

double value_at(const std::unique_ptr<TimeSeries>& series, int t, int s) { return get_series_value(series, t, s); }

// The result is a pointer to the series member to add up, which lets gates and rivers share this.
// An empty list gives 0.
template <typename Objects, typename Result>
double sum_results(const Objects& objects, Result result, int t, int s) {
  double total = 0.0;
  for (const auto* object : objects) total += value_at(object->*result, t, s);
  return total;
}

double gross_head(const tarq_plant& plant, int t, int s) { return value_at(plant.gross_head, t, s); }

// Only the first entry counts, and a plant without entries has no main loss.
double main_loss_factor(const tarq_plant& plant) { return plant.main_loss.empty() ? 0.0 : plant.main_loss.front(); }

// The generator efficiency (percent) at production p.
double generator_efficiency(const tarq_generator& generator, double p) {
  return generator.gen_eff_curve->spline_y_at(p);
}

// The turbine power less the generator's own efficiency, which depends on
// the production it gives: a fixed-point iteration from just below the
// turbine power.
double after_generator(const tarq_generator& generator, double turbine_power) {
  if (!generator.gen_eff_curve) return turbine_power;
  double previous = turbine_power;
  double p = 0.98 * turbine_power;
  // After the last pass the latest value is returned even if it has not settled; no failure is
  // signalled.
  for (int i = 0; i < kGeneratorEfficiencyValues; ++i) {
    p = generator_efficiency(generator, p) * 0.01 * turbine_power;
    const bool settled = std::fabs(p - previous) < kGeneratorEfficiencySettled;
    previous = p;
    if (settled) break;
  }
  return p;
}

double unit_production(tarq_sys* system, const tarq_generator& generator, double q, double head) {
  // Losses can exceed the gross head, so a negative head can arrive here; it gives 0 before the
  // curves are read.
  if (q <= kNoFlow || head <= kNoFlow) return 0.0;
  const XYN& curves = TARQ_generator_turbine_curves(&generator);
  const double efficiency = curves.y_at(TARQ_generator_uses_affinity(&generator, system) != 0, true, q, head);
  // The factor 0.001 gives MW for water at 1000 kg/m3, and 0.01 turns percent into a fraction.
  // With gravity 9.81, head 100 m, 50 m3/s and 90 percent, the turbine gives about 44.1 MW.
  return after_generator(generator, 0.001 * TARQ_get_gravity() * head * q * efficiency * 0.01);
}

// The reverse of after_generator. It needs no iteration because the production, and so the
// efficiency, is known: 97 MW at 97 percent asks 100 MW of the turbine.
double turbine_target(const tarq_generator& generator, double production) {
  if (!generator.gen_eff_curve) return production;
  return production / (0.01 * generator_efficiency(generator, production));
}

// A limit depends on the head and the head on the discharges, so the two are computed in turn. The
// needle combinations selected here stay selected on return, and running out of passes returns the
// latest discharges without a signal.
template <typename Limit>
std::vector<double> combination_limits(tarq_sys* system, const ObjectRecord* record, const BpCombination& combination,
                                       int t, int s, std::span<const int> needle_indexes, Limit limit) {
  const tarq_plant& plant = plant_of(record);
  const std::size_t count = plant.generators.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The index list may be shorter than the generator list; units past its end keep the
    // combination they have.
    if (combination.runs(static_cast<int>(i)) && i < needle_indexes.size()) {
      bp_select_needle_comb(*plant.generators[i], needle_indexes[i]);
    }
  }
  // The search starts from the gross head, the head before losses, and later passes lower it by
  // what the found discharges lose.
  std::vector<double> heads(count, gross_head(plant, t, s));
  std::vector<double> q(count, 0.0);
  for (int pass = 0; pass < kLimitPasses; ++pass) {
    double change = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      // Units outside the combination stay at 0 and so add nothing to the plant flow or a
      // penstock's flow.
      if (!combination.runs(static_cast<int>(i))) continue;
      const double x = limit(plant.generators[i], system, t, s, false, heads[i]);
      change = std::max(change, std::fabs(x - q[i]));
      q[i] = x;
    }
    // The first pass measures the change from 0, so a second one follows unless the limits are
    // practically 0.
    if (change <= kLimitSettled) break;
    bp_unit_heads(system, record, t, s, q, heads);
  }
  return q;
}

// Starts from 0, so an empty set of curves gives 0.
double largest_y(const XYN& curves) {
  double largest = 0.0;
  for (int i = 0; i < curves.size(); ++i) largest = std::max(largest, curves.curve(i).ymax());
  return largest;
}

// The head lost in generator i's penstock: the discharges of the
// generators on that penstock summed in generator order; 0 for a generator
// on no listed penstock.
template <typename Flow>
double penstock_loss_of(const tarq_plant& plant, std::size_t i, Flow flow) {
  // Penstocks are numbered from 1 on the generator and from 0 in the loss list. With factor 0.001
  // and two units at 30 and 20 m3/s on one penstock, both lose 0.001 * 50 * 50 = 2.5 m.
  const int k = plant.generators[i]->penstock - 1;
  if (k < 0 || static_cast<std::size_t>(k) >= plant.penstock_loss.size()) return 0.0;
  double f = 0.0;
  for (std::size_t j = 0; j < plant.generators.size(); ++j) {
    if (plant.generators[j]->penstock - 1 == k) f += flow(j);
  }
  return plant.penstock_loss[static_cast<std::size_t>(k)] * f * f;
}

// The heads and productions at the discharges flow(i), read through a
// function so that a trial step on one generator needs no copy of them.
template <typename Flow>
void heads_at(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, Flow flow, std::span<double> heads) {
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t count = plant.generators.size();
  double total = 0.0;
  // Every generator's flow counts here, whether or not a combination runs it, so idle units must
  // be given 0.
  for (std::size_t i = 0; i < count; ++i) total += flow(i);
  const double squared = total * total;
  double common = junction_head_loss(*system, plant_record, total, t, s);
  // The tailrace and intake curves are read at the plant flow plus the bypass flow, while the
  // other losses take the plant flow alone.
  common += bp_tailrace_loss(system, plant_record, t, s, bp_tailrace_bypass_flow(plant_record, t, s) + total);
  common += bp_intake_loss(system, plant_record, t, s, bp_intake_bypass_flow(plant_record, t, s) + total);
  common += bp_shared_section_loss(plant_record, t, s, total);
  // These losses grow with the square of the flow: a factor of 0.0002 at 100 m3/s costs 2 m.
  common += main_loss_factor(plant) * squared;
  common += plant.inlet_tunnel_loss_factor * squared;
  common += plant.outlet_tunnel_loss_factor * squared;
  const double head = gross_head(plant, t, s);
  for (std::size_t i = 0; i < count; ++i) heads[i] = head - common - penstock_loss_of(plant, i, flow);
}

// Heads come first because each production is read at its unit's own head. The productions must
// not overwrite the discharges, which are still read in the loop.
template <typename Flow>
void productions_at(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, Flow flow,
                    std::span<double> productions, std::span<double> heads) {
  heads_at(system, plant_record, t, s, flow, heads);
  const tarq_plant& plant = plant_of(plant_record);
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    productions[i] = unit_production(system, *plant.generators[i], flow(i), heads[i]);
  }
}

}  // namespace

void bp_select_needle_comb(tarq_generator& generator, int i) {
  // An index outside the list, a negative one included, leaves the generator's selection
  // unchanged.
  if (i >= 0 && static_cast<std::size_t>(i) < generator.needle_combs.size()) {
    TARQ_generator_select_needle_comb(generator, i);
  }
}

bool bp_has_needle_combinations(const tarq_generator& generator) {
  return generator.type == kPeltonGeneratorType && !generator.needle_combs.empty();
}

// Covers the whole plant and goes by the needle list alone, without regard to generator type or to
// which units a combination runs.
void bp_give_back_needle_combs(LentNeedleCombs& lent, tarq_plant& plant) {
  for (tarq_generator* generator : plant.generators) {
    if (!generator->needle_combs.empty()) lent.give_back(*generator);
  }
}

// Has to come before the limits are computed, since they select other needle combinations on these
// same generators.
void bp_save_needle_selection(LentNeedleCombs& lent, const tarq_plant& plant, const BpCombination& combination) {
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    tarq_generator& generator = *plant.generators[i];
    if (combination.runs(static_cast<int>(i)) && bp_has_needle_combinations(generator)) lent.save(generator);
  }
}

double bp_tailrace_bypass_flow(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  if (!plant.tailrace_loss || value_at(plant.tailrace_loss_from_bypass_flag, t, s) == 0.0) return 0.0;
  // If the gates pass 20 and the rivers 130, of which 100 is the plant's stored discharge, 50 is
  // left; a trial discharge of 110 then makes 160 at the tailrace instead of counting the plant
  // twice.
  double flow = sum_results(plant.tailrace_bypass_gates, &tarq_gate::discharge, t, s) +
                sum_results(plant.tailrace_bypass_rivers, &tarq_river::flow, t, s);
  // The plant's own discharge into that river is the trial discharge, which
  // the caller adds.
  if (plant.river_tailrace != 0) flow -= value_at(plant.discharge, t, s);
  return flow;
}

// Unlike at the tailrace, no plant discharge is taken off: the gate and river flows count in full.
double bp_intake_bypass_flow(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  if (!plant.intake_loss || value_at(plant.intake_loss_from_bypass_flag, t, s) <= 0.5) return 0.0;
  return sum_results(plant.intake_bypass_gates, &tarq_gate::discharge, t, s) +
         sum_results(plant.intake_bypass_rivers, &tarq_river::flow, t, s);
}

double bp_tailrace_loss(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double flow) {
  const tarq_plant& plant = plant_of(plant_record);
  if (!plant.tailrace_loss) return 0.0;
  // The outlet level is worked out only when there are several curves to read between; a single
  // curve is read with 0 as its level.
  const double level = plant.tailrace_loss->size() > 1 ? TARQ_plant_outlet_level(system, plant_record, t, s) : 0.0;
  return plant.tailrace_loss->y_at(false, false, flow, level);
}

double bp_intake_loss(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, double flow) {
  const tarq_plant& plant = plant_of(plant_record);
  if (!plant.intake_loss) return 0.0;
  // A plant without inputs passes a null intake to the level lookup.
  const ObjectRecord* intake = plant_record->n_inputs > 0 ? plant_record->inputs[0] : nullptr;
  const double level =
      plant.intake_loss->size() > 1 ? TARQ_plant_intake_level(system, plant, intake, t, s, plant.outlet_line) : 0.0;
  return plant.intake_loss->y_at(false, false, flow, level);
}

double bp_shared_section_loss(const ObjectRecord* plant_record, int t, int s, double flow) {
  return TARQ_plant_shared_loss(plant_of(plant_record), t, s, flow);
}

// Both spans need an entry for every generator of the plant, in generator order.
void bp_unit_heads(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, std::span<const double> q,
                   std::span<double> heads) {
  heads_at(system, plant_record, t, s, [q](std::size_t i) { return q[i]; }, heads);
}

void bp_unit_productions(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                         std::span<const double> q, std::span<double> productions, std::span<double> heads) {
  productions_at(system, plant_record, t, s, [q](std::size_t i) { return q[i]; }, productions, heads);
}

// Each pass computes the heads at the present discharges, then the discharge each turbine needs at
// its head. On false, q and heads hold values from an unfinished search and are no answer.
bool bp_unit_discharges_for_productions(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                                        std::span<const double> targets, std::span<const double> start,
                                        std::span<double> q, std::span<double> heads) {
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t count = plant.generators.size();
  std::copy_n(start.begin(), count, q.begin());
  std::vector<double> turbine(count);
  // Converted once, before the passes, because the generator efficiency depends on the target
  // production and not on the head.
  for (std::size_t i = 0; i < count; ++i) turbine[i] = turbine_target(*plant.generators[i], targets[i]);
  for (int pass = 0; pass < kInversePasses; ++pass) {
    // The heads are taken before q is updated, so on success they belong to the discharges the
    // last pass began with, each at most 0.001 m3/s from those returned.
    bp_unit_heads(system, plant_record, t, s, q, heads);
    // Starts far below the tolerance, so a plant without generators settles at once with true.
    double change = -1e20;
    for (std::size_t i = 0; i < count; ++i) {
      double x = 0.0;
      if (!TARQ_generator_turbine_discharge_for_production(plant.generators[i], system, true, heads[i], turbine[i],
                                                           q[i], &x)) {
        return false;
      }
      change = std::max(change, std::fabs(x - q[i]));
      q[i] = x;
    }
    if (change <= kInverseSettled) return true;
  }
  return false;
}

// Shares its passes with the largest discharges, differing only in the limit function handed over;
// a change to the iteration affects both.
std::vector<double> bp_comb_min_discharges(tarq_sys* system, const ObjectRecord* plant_record,
                                           const BpCombination& combination, int t, int s,
                                           std::span<const int> needle_indexes) {
  return combination_limits(system, plant_record, combination, t, s, needle_indexes,
                            TARQ_generator_min_discharge_at_head);
}

std::vector<double> bp_comb_max_discharges(tarq_sys* system, const ObjectRecord* plant_record,
                                           const BpCombination& combination, int t, int s,
                                           std::span<const int> needle_indexes) {
  return combination_limits(system, plant_record, combination, t, s, needle_indexes,
                            TARQ_generator_max_discharge_at_head);
}

// Expects productions to be those at q, and k to be a unit the combination runs, since dq is added
// to the combination's discharge in any case.
double bp_comb_marginal_step(tarq_sys* system, const ObjectRecord* plant_record, int k, int t, int s,
                             const BpCombination& combination, double dq, std::span<const double> q,
                             std::span<const double> productions, double& average, std::span<double> deltas,
                             std::span<double> heads) {
  const std::size_t count = plant_of(plant_record).generators.size();
  double discharge = 0.0;
  double production = 0.0;
  // Totals before the step, over the combination's members only; the sum after the step must use
  // the same members for the difference to hold.
  for (std::size_t i = 0; i < count; ++i) {
    if (!combination.runs(static_cast<int>(i))) continue;
    discharge += q[i];
    production += productions[i];
  }
  const auto stepped = static_cast<std::size_t>(k);
  const double stepped_q = q[stepped] + dq;
  // The productions after the step go into deltas, which then take the
  // changes.
  productions_at(
      system, plant_record, t, s, [&](std::size_t i) { return i == stepped ? stepped_q : q[i]; }, deltas, heads);
  double production_after = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool member = combination.runs(static_cast<int>(i));
    if (member) production_after += deltas[i];
    // The level after the step becomes the change: the stepped unit may gain 1.2 MW while another
    // loses 0.2 through the lower head. Units outside the combination get 0.
    deltas[i] = member ? deltas[i] - productions[i] : 0.0;
  }
  // If 49 m3/s gave 39 MW and a step of 1 m3/s gives 40, the average is 50 / 40 = 1.25 and the
  // marginal value is 1 / (40 - 39) = 1.
  average = (discharge + dq) / production_after;
  return dq / (production_after - production);
}

// The turbine's and the generator's peaks are taken separately and need not fall at the same
// operating point, so the product is a ceiling. With 94 and 98 percent it is 0.9212; without a
// generator curve the generator counts as 100 percent.
double bp_unit_best_efficiency(const tarq_generator& generator) {
  const double generator_best = generator.gen_eff_curve ? generator.gen_eff_curve->ymax() : 100.0;
  double turbine_best = 0.0;
  if (generator.type == kPeltonGeneratorType) {
    for (const tarq_needle_comb* needle : generator.needle_combs) {
      // A needle combination may be without curves, as when they are lent out, and is then passed
      // over.
      if (needle->turb_eff_curves) turbine_best = std::max(turbine_best, largest_y(*needle->turb_eff_curves));
    }
    // The curves of a needle combination lent to the generator are held by
    // the generator meanwhile.
    if (generator.needle_comb_lent != 0 && generator.turb_eff_curves) {
      turbine_best = std::max(turbine_best, largest_y(*generator.turb_eff_curves));
    }
  } else if (generator.turb_eff_curves) {
    // Other generator types have their curves on the generator itself; without them the result is
    // 0.
    turbine_best = largest_y(*generator.turb_eff_curves);
  }
  return turbine_best * (generator_best * 0.01) * 0.01;
}
