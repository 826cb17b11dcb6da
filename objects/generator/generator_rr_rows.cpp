// The RR rows of a generator: RR_UP that a stopped unit offers by starting
// (for a Pelton generator with the needle combination it would start on),
// the exclusivity of a Pelton generator's RR_UP over its needle
// combinations, and RR_DOWN that a running unit offers by stopping.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "lp/plant_periods.h"
#include "objects/generator/generator_reserve_rows.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/reserve/reserve_rules.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kStopped = 0.1;  // production left after the RR_DOWN delivery that counts as a stop

bool rr_up_scheduled(const tarq_generator& generator, int t, int s) {
  return TARQ_series_given_and_flag_on(generator.rr_up_schedule.get(), generator.rr_up_schedule_flag.get(), t, s);
}

// D_6 (with its schedule, minimum and maximum rows) and B_6 of the RR_UP
// rows; returns B_6.
int rr_up_columns(GeneratorReserveStep& step) {
  TARQ_generator_reserve_delivery(step, -1, kRrUp);
  return TARQ_generator_reserve_contribution(step, kRrUp);
}

// D_6 - pm B_6 + pm c >= 0: a stopped unit offers at least pm when it offers
// RR_UP at all. Without a commitment column the term is left out, and in the
// incremental description a unit that ran in the previous solve moves it to
// the right-hand side.
void rr_up_min_row(GeneratorReserveStep& step, int b, double pm) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReserveGeneratorRrUpMin, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'G');
  lp.add_element(row, step.delivery(kRrUp), 1.0);
  lp.add_element(row, b, -pm);
  if (step.c >= 0) {
    lp.add_element(row, step.c, pm);
  } else if (!step.full && get_series_value_raw(step.generator.committed_out.get(), step.t, step.s) > 0.0) {
    lp.set_rhs(row, -pm);
  }
}

void rr_up_upper_row(GeneratorReserveStep& step, int b, double cap) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReserveGeneratorRrUpMinUpperBound, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'L');
  lp.add_element(row, step.delivery(kRrUp), 1.0);
  lp.add_element(row, b, -cap);
}

// Production and every up reserve within the range, without the commitment
// factor (FRR's extra band is not subtracted).
int rr_up_max_row(GeneratorReserveStep& step, double rhs) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReserveGeneratorRrUpMax, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'L');
  lp.set_rhs(row, rhs);
  if (const int p = step.production(); p >= 0) lp.add_element(row, p, 1.0);
  for (const int k : {kRrUp, 0, 2, 4}) {
    if (const int d = step.delivery(k); d >= 0) lp.add_element(row, d, 1.0);
  }
  for (const int k : {0, 2}) {
    if (const int x = step.extra(k); x >= 0) lp.add_element(row, x, -1.0);
  }
  return row;
}

double rr_min_below(const GeneratorReserveStep& step, double limit) {
  double value = 0.0;
  return step.given(step.generator.p_rr_min.get(), &value) ? std::min(value, limit) : limit;
}

void ordinary_rr_up(GeneratorReserveStep& step) {
  const int b = rr_up_columns(step);
  const double pm = rr_min_below(step, step.pmin);
  rr_up_min_row(step, b, pm);
  rr_up_upper_row(step, b, step.pmax);
  rr_up_max_row(step, step.pmax);
}

// A stopped Pelton generator offers RR_UP only with the needle combination
// "pelton_rr_up_needle_commit" names (any, when it ran).
void fix_pelton_contribution(GeneratorReserveStep& step, int b) {
  double named = 0.0;
  if (!step.given(step.generator.pelton_rr_up_needle_commit.get(), &named)) return;
  const bool ran = get_series_value_raw(step.generator.discharge.get(), step.t, step.s) > 0.0;
  // Compared as numbers: a value no int holds names no combination.
  if (ran || std::trunc(named) == static_cast<double>(step.n)) {
    step.lp.set_lb(b, 1.0);
  } else {
    step.lp.set_ub(b, 0.0);
  }
}

void TARQ_pelton_rr_up_rows(GeneratorReserveStep& step) {
  const PeltonRange range = TARQ_pelton_production_range(step);
  LpBuilder& lp = step.lp;
  // B_6 before the delivery's limit rows, which would make it with the
  // ordinary fixing.
  const int b = lp.add(lp_col::kReserveGeneratorContribution, step.t, step.s, step.p, step.g, step.n, kRrUp);
  lp.set_column(b, step.system.settings->reserve_contribution_cost, 1.0, 0.0);
  if (TARQ_use_binary_reserve_limits(&step.system, &step.plant, step.t, step.s)) {
    lp.set_binary(b);
  } else if (!step.full) {
    fix_pelton_contribution(step, b);
  }
  TARQ_generator_reserve_delivery(step, -1, kRrUp);
  const double pm = rr_min_below(step, range.lo);
  const bool only_spinning = step.generator.only_spinning_rr_up == 1;
  if (step.generator.only_spinning_rr_up == 0) rr_up_min_row(step, b, pm);
  rr_up_upper_row(step, b, 2.0 * range.hi);
  if (only_spinning && step.full) {
    // Needs the commitment column: the store refuses -1.
    lp.add_element(rr_up_max_row(step, 0.0), step.c, -range.hi);
  } else {
    rr_up_max_row(step, range.hi);
  }
}

double lone_point(GeneratorReserveStep& step, int point_kind) {
  return TARQ_unit_point(&step.system, step.plant, step.t, step.s, step.g, kPointGenerator, 0.0, point_kind, true,
                         false)
      .production;
}

// RR_UP with needle combination j excludes running on any other one: B_6
// of j and the on-off columns of the others at most 1.
void TARQ_pelton_rr_up_needle_rows(GeneratorReserveStep& step, const std::vector<std::pair<int, int>>& contributions) {
  LpBuilder& lp = step.lp;
  for (const auto& [j, b] : contributions) {
    const int row = lp.add(lp_row::kRrUpPeltonNeedleDelivery, step.t, step.s, step.p, step.g, j);
    lp.set_sense(row, 'L');
    lp.set_rhs(row, 1.0);
    lp.add_element(row, b, 1.0);
    for (int i = 0; i < step.generator.num_needle_comb; ++i) {
      if (i == j) continue;
      const int unit = TARQ_needle_comb_unit_index(&step.system, step.p, step.g, i);
      const int on = lp_index_find_plant_var(&step.system, lp_col::kGenOnOff.number, &step.plant, unit, step.t, step.s);
      if (on >= 0) lp.add_element(row, on, 1.0);
    }
  }
}

}  // namespace

PeltonRange TARQ_pelton_production_range(GeneratorReserveStep& step) {
  PeltonRange range{step.pmin, step.pmax};
  if (!step.pelton) return range;
  tarq_generator& generator = step.generator;
  if (step.full) {
    TARQ_generator_release_needle_comb(generator);
    const double head = TARQ_plant_gross_head_at(step.plant, step.t, step.s);
    range.hi = std::max(range.hi,
                        TARQ_generator_max_production_at_head(&generator, &step.system, step.t, step.s, true, head));
    range.lo = std::min(range.lo,
                        TARQ_generator_min_production_at_head(&generator, &step.system, step.t, step.s, true, head));
  } else {
    TARQ_generator_select_needle_comb(generator, generator.num_needle_comb - 1);
    range.hi = std::max(range.hi, lone_point(step, kPointMaximum));
    TARQ_generator_release_needle_comb(generator);
    TARQ_generator_select_needle_comb(generator, 0);
    range.lo = lone_point(step, kPointMinimum);
    TARQ_generator_release_needle_comb(generator);
  }
  TARQ_generator_select_needle_comb(generator, step.n);
  double schedule = 0.0;
  if (TARQ_series_given_and_flag_on(generator.production_schedule.get(), generator.production_schedule_flag.get(),
                                    step.t, step.s) &&
      step.given(generator.production_schedule.get(), &schedule)) {
    range.lo = std::min(range.lo, schedule);
    range.hi = std::max(range.hi, schedule);
  }
  return range;
}

void TARQ_generator_rr_up_step_rows(GeneratorReserveStep& step) {
  if (!TARQ_generator_in_reserve(step.generator, kRrUp, step.t, step.s)) return;
  if (step.pelton) {
    TARQ_pelton_rr_up_rows(step);
  } else {
    ordinary_rr_up(step);
  }
}

void TARQ_generator_rr_up_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t, int s,
                               double lowest, double highest, int j, int on_column) {
  GeneratorReserveStep step(system, plant, generator, t, s, lowest, highest, j, on_column);
  TARQ_generator_rr_up_step_rows(step);
}

void TARQ_needle_generator_reserve_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t,
                                        int s) {
  GeneratorReserveStep step(system, plant, generator, t, s, 0.0, 0.0, 0, -1);
  LpBuilder& lp = step.lp;
  std::vector<std::pair<int, int>> contributions;  // (j, B_6 of j)
  for (int j = 0; j < generator.num_needle_comb; ++j) {
    const int b = lp.find(lp_col::kReserveGeneratorContribution, t, s, step.p, step.g, j, kRrUp);
    if (b >= 0) contributions.emplace_back(j, b);
  }
  if (contributions.empty()) return;
  // RR_UP is offered with one needle combination at most; under a schedule
  // with exactly one.
  const int row = lp.add(lp_row::kReservePeltonExclusive, t, s, step.p, step.g, kRrUp);
  lp.set_sense(row, rr_up_scheduled(generator, t, s) ? 'E' : 'L');
  lp.set_rhs(row, 1.0);
  for (const auto& [j, b] : contributions) lp.add_element(row, b, 1.0);
  if (step.full) TARQ_pelton_rr_up_needle_rows(step, contributions);
}

void TARQ_generator_rr_down_stop_rows(GeneratorReserveStep& step) {
  const int d = step.delivery(kRrDown);
  const int z = step.rr_down_to_zero();
  if (d < 0 || z < 0) return;
  const tarq_generator& generator = step.generator;
  double big = 2.0 * generator.p_max;
  if (step.pelton) {
    for (const tarq_needle_comb* combination : generator.needle_combs) big = std::max(big, 2.0 * combination->p_max);
  }
  LpBuilder& lp = step.lp;
  const int y = lp.add(lp_col::kReserveGeneratorRrDownStop, step.t, step.s, step.p, step.g, step.n);
  lp.set_column(y, 0.0, 1.0, 0.0);
  if (step.full) {
    if (step.system.settings->universal_mip != 0) lp.set_binary(y);
  } else {
    const double left = get_series_value_raw(generator.solver_production.get(), step.t, step.s) -
                        get_series_value_raw(generator.rr_down_delivery.get(), step.t, step.s);
    if (left < kStopped) {
      lp.set_lb(y, 1.0);
    } else {
      lp.set_ub(y, 0.0);
    }
  }
  // With Y = 1 the production after the RR_DOWN delivery reaches 0.
  const int stop = lp.add(lp_row::kReserveGeneratorRrDownStop, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(stop, 'L');
  lp.set_rhs(stop, big);
  if (const int p = step.production(); p >= 0) lp.add_element(stop, p, 1.0);
  lp.add_element(stop, d, -1.0);
  lp.add_element(stop, y, big);
  const int activate = lp.add(lp_row::kReserveGeneratorRrDownActivateStop, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(activate, 'L');
  lp.add_element(activate, z, 1.0);
  lp.add_element(activate, y, -big);
  // A unit that stops for RR_DOWN delivers no FCR or FRR.
  const int exclusion = lp.add(lp_row::kReserveGeneratorRrDownExclusion, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(exclusion, 'L');
  lp.set_rhs(exclusion, big);
  lp.add_element(exclusion, y, big);
  for (const int k : {0, 2, 4, 1, 3, 5}) {
    if (const int other = step.delivery(k); other >= 0) lp.add_element(exclusion, other, 1.0);
  }
}
