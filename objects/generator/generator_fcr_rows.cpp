// The FCR rows of a generator: its FCR on/off column with free capacity and
// commitment, the inverse droop per FCR type with discrete fix and convex
// cost, the FCR capacity each delivery may reach through the droop, the
// FCR_N equality and the coupling of FCR-D to a fully used FCR-N.
#include <algorithm>
#include <memory>
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/generator_reserve_rows.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kOn = 0.5;  // a previous FCR on/off result from here on counts as on

bool flag_on(const GeneratorReserveStep& step, const TimeSeries* flag) {
  double value = 0.0;
  // A flag that is not given and one that is 0 both count as off.
  return step.given(flag, &value) && value > 0.0;
}

bool fcr_mip(const GeneratorReserveStep& step) { return flag_on(step, step.generator.fcr_mip_flag.get()); }

// The inverse droop type k uses: FCR_N both ways and, without separate
// droops, FCR-D use the FCR_N_UP one.
int droop_type(const GeneratorReserveStep& step, int k) {
  return (k == 2 || k == 3) && step.generator.separate_droop != 0 ? k : 0;
}

double band(const tarq_global_settings& settings, int k) {
  return k == 2 || k == 3 ? settings.fcr_d_band : settings.fcr_n_band;
}

std::string unit_name(const GeneratorReserveStep& step) {
  return "Generator " + step.generator.name + " of plant " + step.plant.name;
}

void TARQ_generator_discrete_droop_fix(GeneratorReserveStep& step, int column, int k) {
  // The target comes from the droop result at this step, matched against the generator's discrete
  // values, so a result must be there before the column can be fixed.
  unit_reserve::fix_inverse_droop(
      step.lp, column,
      unit_reserve::discrete_droop_target(TARQ_generator_droop_result(step.generator, k, step.t, step.s),
                                          step.system.settings->droop_discretization_limit,
                                          TARQ_generator_discrete_droop_values(step.generator, k)));
}

void TARQ_generator_droop_segments(GeneratorReserveStep& step, int column, int k) {
  LpBuilder& lp = step.lp;
  const tarq_global_settings& settings = *step.system.settings;
  // The helper does the work shared by units; the two callbacks only place the row and the segment
  // columns under this generator's indices and droop type k.
  unit_reserve::droop_segment_columns(
      lp, column, TARQ_generator_discrete_droop_values(step.generator, k), settings.droop_cost_exponent,
      settings.droop_ref_value,
      [&] { return lp.add(lp_row::kReserveGeneratorDroopSegment, step.t, step.s, step.p, step.g, step.n, k); },
      [&](int i) {
        return lp.add(lp_col::kGeneratorInverseDroopSegment, step.t, step.s, step.p, step.g, step.n, k, i);
      });
}

// One direction of the coupling: FCR-D (d_type) only when FCR_N (n_type)
// delivers its full possible amount.
void coupled_pair(GeneratorReserveStep& step, int n_type, int d_type, const TimeSeries* n_max, int direction) {
  LpBuilder& lp = step.lp;
  const int fcr_n = step.delivery(n_type);
  const int fcr_d = step.delivery(d_type);
  // The coupling needs both deliveries; with either missing there is nothing to tie.
  if (fcr_n < 0 || fcr_d < 0) return;
  const tarq_global_settings& settings = *step.system.settings;
  const double p_nom = step.generator.p_nom;
  // The largest inverse droop allows the largest delivery, so the column's upper bound is read
  // here. The droop columns must therefore exist with their bounds set before the coupling.
  const double u0 = lp.get_ub(step.inverse_droop(0));
  double full_n = 2.0 * settings.fcr_n_band * p_nom * u0;
  double value = 0.0;
  // A given FCR-N maximum lowers the full amount, since the generator could otherwise never reach
  // it and FCR-D would stay shut. With a band of 0.1, p_nom 100 and an inverse droop of 0.5 the
  // full amount is 10; a maximum of 6 makes it 6.
  if (step.given(n_max, &value)) full_n = std::min(full_n, value);
  const int own_d = step.generator.separate_droop != 0 ? step.inverse_droop(d_type) : -1;
  // Without a separate droop, FCR-D shares the bound of the FCR-N droop.
  const double ud = own_d >= 0 ? lp.get_ub(own_d) : u0;
  const double full_d = 2.0 * settings.fcr_d_band * p_nom * ud;
  const int z = lp.add(lp_col::kReserveFcrNMaxDeliveryMip, step.t, step.s, step.p, step.g, step.n, direction);
  lp.set_bounds(z, 0.0, 1.0);
  lp.set_binary(z);
  const int upper = lp.add(lp_row::kReserveGeneratorFcrDUb, step.t, step.s, step.p, step.g, step.n, direction);
  lp.set_sense(upper, 'L');
  lp.add_element(upper, fcr_d, 1.0);
  // At z = 0 this row holds FCR-D at 0. At z = 1 it allows twice the full amount, so it leaves
  // room and the droop limits decide.
  lp.add_element(upper, z, -2.0 * full_d);
  const int lower = lp.add(lp_row::kReserveGeneratorFcrNLb, step.t, step.s, step.p, step.g, step.n, direction);
  lp.set_sense(lower, 'G');
  lp.add_element(lower, fcr_n, 1.0);
  // At z = 1 FCR-N must reach full_n; at z = 0 the row asks nothing. With a full_n of 10, any
  // FCR-D delivery therefore needs at least 10 of FCR-N.
  lp.add_element(lower, z, -full_n);
}

}  // namespace

int TARQ_generator_fcr_mip_column(GeneratorReserveStep& step) {
  const int m = step.lp.add(lp_col::kReserveFcrMip, step.t, step.s, step.p, step.g, step.n);
  step.lp.set_column(m, 0.0, 1.0, 0.0);
  // Unless both the plant's integer mode and the generator's FCR flag are on, the column stays
  // continuous between 0 and 1.
  if (TARQ_plant_mip_active(&step.system, &step.plant, step.t, step.s) && fcr_mip(step)) step.lp.set_binary(m);
  return m;
}

void TARQ_generator_fcr_free_capacity_row(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  const double p_max = step.generator.p_max;
  const int row = lp.add(lp_row::kReserveGeneratorMinFreeCapacity, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'L');
  lp.set_rhs(row, p_max);
  if (const int p = step.production(); p >= 0) lp.add_element(row, p, 1.0);
  // The row reads production + factor * p_max * on <= p_max. With p_max 100 and a factor of 0.1,
  // production may reach 90 while FCR is on and 100 while it is off.
  lp.add_element(row, step.fcr_on_off(), step.system.settings->gen_reserve_min_free_cap_factor * p_max);
}

void TARQ_generator_fcr_commitment_row(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReserveGeneratorUnitCommitment, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'L');
  lp.add_element(row, step.fcr_on_off(), 1.0);
  // On/off minus commitment may not exceed 0, so FCR can be on only as far as the generator is
  // committed. The caller must have made sure that the commitment column exists.
  lp.add_element(row, step.c, -1.0);
}

void TARQ_generator_fcr_fixed_commitment_row(GeneratorReserveStep& step, double x) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReserveGeneratorFixedCommitment, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'E');
  // Rounding gives the row a clean 0 or 1: a stored result of 0.4 turns FCR off, 0.5 turns it on.
  lp.set_rhs(row, x >= kOn ? 1.0 : 0.0);
  lp.add_element(row, step.fcr_on_off(), 1.0);
}

void TARQ_generator_fcr_n_equality_row(GeneratorReserveStep& step) {
  const int up = step.delivery(0);
  const int down = step.delivery(1);
  // Equality makes sense only between two existing deliveries; with one missing, the other stays
  // free.
  if (up < 0 || down < 0) return;
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kGeneratorFcrNEquality, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(row, 'E');
  lp.add_element(row, up, 1.0);
  lp.add_element(row, down, -1.0);
}

int TARQ_generator_inverse_droop_column(GeneratorReserveStep& step, int k) {
  const tarq_generator& generator = step.generator;
  const double dmin = TARQ_generator_min_droop(generator, k, step.t, step.s);
  const double dmax = TARQ_generator_max_droop(generator, k, step.t, step.s);
  const unit_reserve::Bounds bounds = unit_reserve::inverse_droop_bounds(unit_name(step), k, dmin, dmax);
  LpBuilder& lp = step.lp;
  const int column = lp.add(lp_col::kGeneratorInverseDroop, step.t, step.s, step.p, step.g, step.n, k);
  lp.set_column(column, TARQ_generator_droop_cost(generator, &step.system, k, step.t, step.s), bounds.upper,
                bounds.lower);
  // When the lowest and highest droop coincide the bounds already settle the column, so neither
  // the fix nor the cost segments would add anything.
  if (dmax - dmin <= unit_reserve::kTiny) return column;
  const tarq_global_settings& settings = *step.system.settings;
  // Only runs that are not full fix the droop to a discrete value; in a full run it stays free
  // within its bounds. The cost segments below do not depend on the fix, and both can apply.
  if (settings.droop_discretization_limit > 0.0 && !step.full) TARQ_generator_discrete_droop_fix(step, column, k);
  if (settings.droop_cost_exponent > 1.0) TARQ_generator_droop_segments(step, column, k);
  return column;
}

void TARQ_generator_fcr_limit_rows(GeneratorReserveStep& step, int k) {
  const int d = step.delivery(k);
  // Without a delivery column of this type there is nothing to limit, and no limit column is made
  // either.
  if (d < 0) return;
  LpBuilder& lp = step.lp;
  const int f = lp.add(lp_col::kGeneratorFcrLimit, step.t, step.s, step.p, step.g, step.n, k);
  lp.set_bounds(f, 0.0, kLpInfinity);
  // The values are matched to the fields by position, so their order here must follow the struct:
  // three rows, then the limit, delivery, droop and on/off columns.
  const unit_reserve::FcrLimit rows{
      lp.add(lp_row::kReserveGeneratorDroopLimit, step.t, step.s, step.p, step.g, step.n, k),
      lp.add(lp_row::kReserveGeneratorCommitmentLimit, step.t, step.s, step.p, step.g, step.n, k),
      lp.add(lp_row::kReserveGeneratorDeliveryLimit, step.t, step.s, step.p, step.g, step.n, k),
      f,
      d,
      step.inverse_droop(droop_type(step, k)),
      step.fcr_on_off()};
  // The first factor turns inverse droop into capacity: a band of 0.1 and p_nom of 100 give 20, so
  // an inverse droop of 0.5 allows 10.
  unit_reserve::fcr_limit_rows(lp, rows, 2.0 * band(*step.system.settings, k) * step.generator.p_nom,
                               2.0 * step.pmax);
}

void TARQ_generator_coupled_fcr_rows(GeneratorReserveStep& step) {
  // Both pairs take their FCR-N amount from the droop of type 0, so without that column there is
  // no coupling.
  if (step.inverse_droop(0) < 0) return;
  coupled_pair(step, 0, 2, step.generator.fcr_n_up_max.get(), kLpUp);
  coupled_pair(step, 1, 3, step.generator.fcr_n_down_max.get(), kLpDown);
}

void TARQ_generator_fcr_rows(GeneratorReserveStep& step) {
  // The on/off column comes first because the rows that follow look it up.
  TARQ_generator_fcr_mip_column(step);
  if (fcr_mip(step)) {
    TARQ_generator_fcr_free_capacity_row(step);
    if (step.full) {
      // A full run lets the solver choose on or off, held back only by the commitment where such a
      // column exists; the other runs repeat the stored result.
      if (step.c >= 0) TARQ_generator_fcr_commitment_row(step);
    } else {
      TARQ_generator_fcr_fixed_commitment_row(
          step, get_series_value_raw(step.generator.fcr_binary_variable_result.get(), step.t, step.s));
    }
  } else {
    // A generator without the FCR flag counts as on throughout, so only its droop and commitment
    // limits restrain the delivery.
    TARQ_generator_fcr_fixed_commitment_row(step, 1.0);
  }
  // The type 0 droop is made ahead of the loop because the limit rows of types 0 and 1 use it, as
  // do those of types 2 and 3 without separate droops.
  TARQ_generator_inverse_droop_column(step, 0);
  for (int k = 0; k < 4; ++k) {
    // A separate FCR-D droop must exist before the limit rows of the same type refer to it.
    if (step.generator.separate_droop != 0 && (k == 2 || k == 3)) TARQ_generator_inverse_droop_column(step, k);
    TARQ_generator_fcr_limit_rows(step, k);
  }
  if (flag_on(step, step.generator.couple_fcr_delivery_flag.get())) TARQ_generator_coupled_fcr_rows(step);
}
