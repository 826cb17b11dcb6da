// A generator's delivery columns per reserve type, its up and down capacity
// rows with their extra bands, and the schedule, limit, ramping and spinning
// rows of its deliveries.
#include "objects/generator/generator_reserve_rows.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/generator/unit_reserve_participation.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/reserve/reserve_rules.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kNoCapacity = 0.01;  // a unit with less room offers no reserve

// The type number k also tells the direction: 0, 2, 4 and 6 are the up types, 1, 3, 5 and 7 the
// down types.
bool in_reserve(const GeneratorReserveStep& step, int k) {
  return TARQ_generator_in_reserve(step.generator, k, step.t, step.s);
}

template <std::size_t N>
bool in_any(const GeneratorReserveStep& step, const std::array<int, N>& types) {
  return std::any_of(types.begin(), types.end(), [&](int k) { return in_reserve(step, k); });
}

// The FRR limit of the unit: a Pelton generator's needle combination's own
// series first.
const TimeSeries* frr_limit(const GeneratorReserveStep& step, std::unique_ptr<TimeSeries> tarq_needle_comb::*own,
                            std::unique_ptr<TimeSeries> tarq_generator::*general) {
  const tarq_generator& generator = step.generator;
  if (step.pelton && step.n >= 0 && static_cast<std::size_t>(step.n) < generator.needle_combs.size()) {
    // The choice falls on whether the combination has a series, not on its value: when that series
    // gives nothing at this step, the generator's general series is not tried instead.
    if (const TimeSeries* series = (generator.needle_combs[static_cast<std::size_t>(step.n)]->*own).get()) {
      return series;
    }
  }
  return (generator.*general).get();
}

// An extra column X_k in the side row with its band row 185 (unless
// `band_row` is given: X_k then joins that band) and its row 187 X_k <= D_k.
int extra_rows(GeneratorReserveStep& step, int side_row, int k, double band, int band_row = -1) {
  LpBuilder& lp = step.lp;
  const int x = lp.add(lp_col::kReserveGeneratorExtra, step.t, step.s, step.p, step.g, step.n, k);
  lp.set_bounds(x, 0.0, kLpInfinity);
  // The minus sign makes X_k widen the side row. With pmax = 100 and a reserve limit of 110 the
  // band is 10, so a unit producing 100 can still deliver 10 upward, with X_k = 10.
  lp.add_element(side_row, x, -1.0);
  if (band_row < 0) {
    band_row = lp.add(lp_row::kReserveGeneratorExtraLimit, step.t, step.s, step.p, step.g, step.n, k);
    lp.set_sense(band_row, 'L');
    // Scales the band by the commitment, so that a unit that is off has no extra room.
    unit_reserve::commitment_term(lp, band_row, step.c, -band);
  }
  lp.add_element(band_row, x, 1.0);
  // Keeps the extra room for the type it was given to: without this row, X_k could make room for
  // deliveries of other types. The delivery column of type k must therefore exist before this
  // function is called.
  const int tie = lp.find_or_add(lp_row::kReserveGeneratorExtraCommitment, step.t, step.s, step.p, step.g, step.n, k);
  lp.set_sense(tie, 'L');
  lp.add_element(tie, x, 1.0);
  lp.add_element(tie, step.delivery(k), -1.0);
  return x;
}

// Gives a negative number when type k made no band of its own, and extra_rows then makes a new
// one.
int band_row(const GeneratorReserveStep& step, int k) {
  return step.lp.find(lp_row::kReserveGeneratorExtraLimit, step.t, step.s, step.p, step.g, step.n, k);
}

// The FCR up types 0 and 2 on the up row; returns the capacity of the unit
// on its commitment.
double fcr_up(GeneratorReserveStep& step, int up_row) {
  // A limit above pmax leaves the capacity alone and adds an extra column; a limit below it lowers
  // the capacity itself. With pmax = 100 and only type 0 in use, a limit of 90 returns 90, and a
  // limit of 110 returns 100 with a band of 10.
  double cap = step.pmax;
  bool lowered = false;
  double r = 0.0;
  double v = 0.0;
  if (in_reserve(step, 0)) {
    TARQ_generator_reserve_delivery(step, up_row, 0);
    if (step.given(TARQ_generator_p_fcr_max(step.generator, 0, step.n), &v)) {
      r = v;
      if (v > step.pmax) {
        extra_rows(step, up_row, 0, v - step.pmax);
      } else if (v < step.pmax) {
        // With type 2 in use as well the decision waits, as that type's own limit may still
        // replace this one. A limit of 0 leaves the capacity at pmax.
        if (!in_reserve(step, 2)) return v != 0.0 ? v : cap;
        lowered = true;
      }
    }
  }
  if (!in_reserve(step, 2)) return cap;
  TARQ_generator_reserve_delivery(step, up_row, 2);
  const TimeSeries* fcr_d = TARQ_generator_p_fcr_max(step.generator, 2, step.n);
  // Without a limit of its own type 2 leaves the lowered capacity of type 0 in force, or pmax when
  // that was not lowered.
  if (!step.given(fcr_d, &v)) return lowered && r != 0.0 ? r : cap;
  if (v > step.pmax) {
    // FCR_D on the series of FCR_N shares the band FCR_N made.
    const int shared = fcr_d == TARQ_generator_p_fcr_max(step.generator, 0, step.n) ? band_row(step, 0) : -1;
    extra_rows(step, up_row, 2, v - step.pmax, shared);
    return lowered ? v : cap;
  }
  // The limit of type 2 decides here, also over one of type 0: with pmax = 100, limits of 90 and
  // 95 give 95.
  if (v < step.pmax) return v != 0.0 ? v : cap;
  return lowered ? v : cap;
}

// The up row reads production + deliveries - extra columns <= capacity x commitment. With a
// capacity of 100 and production of 70 the up types on the row share 30 between them.
void TARQ_generator_up_reserve_rows(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  const int up_row = lp.add(lp_row::kReserveGenerator, step.t, step.s, step.p, step.g, step.n, kLpUp);
  lp.set_sense(up_row, 'L');
  if (const int p = step.production(); p >= 0) lp.add_element(up_row, p, 1.0);
  // fcr_up does two things in this argument: it puts the deliveries of types 0 and 2 on the row,
  // and it returns the capacity that the commitment is multiplied by.
  unit_reserve::commitment_term(lp, up_row, step.c, -fcr_up(step, up_row));
  double w = 0.0;
  if (in_reserve(step, 4)) {
    TARQ_generator_reserve_delivery(step, up_row, 4);
    if (step.given(frr_limit(step, &tarq_needle_comb::p_frr_max, &tarq_generator::p_frr_max), &w)) {
      // An FRR limit below pmax gives a band of 0 and does not lower the capacity: with pmax =
      // 100, a limit of 120 gives 20 and a limit of 80 gives 0.
      extra_rows(step, up_row, 4, std::max(step.pmax, w) - step.pmax);
    }
  }
  if (!in_reserve(step, kRrUp)) return;
  // RR_UP from spinning units only competes with the other types for the room on the up row.
  // Otherwise it gets rows of its own, since a stopped unit may deliver it too.
  if (step.generator.only_spinning_rr_up == 1 && !step.pelton) {
    TARQ_generator_reserve_delivery(step, up_row, kRrUp);
  } else {
    TARQ_generator_rr_up_step_rows(step);
  }
}

// The down row reads pmin x commitment - production + deliveries - extra columns <= 0. With pmin =
// 30 and production of 50 the down deliveries can come to 20 before an extra column is needed.
void TARQ_generator_down_reserve_rows(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  const int down_row = lp.add(lp_row::kReserveGenerator, step.t, step.s, step.p, step.g, step.n, kLpDown);
  lp.set_sense(down_row, 'L');
  unit_reserve::commitment_term(lp, down_row, step.c, step.pmin);
  if (const int p = step.production(); p >= 0) lp.add_element(down_row, p, -1.0);
  std::array<int, 3> extras{-1, -1, -1};  // X_1, X_3, X_5 made here
  // Kept for the comparison with the series of type 3 below; it stays null when type 1 is not in
  // use, so no band is shared then.
  const TimeSeries* fcr_n = nullptr;
  double w = 0.0;
  if (in_reserve(step, 1)) {
    TARQ_generator_reserve_delivery(step, down_row, 1);
    fcr_n = TARQ_generator_p_fcr_min(step.generator, 1, step.n);
    // Mirrors the up side: with pmin = 30, a limit of 20 gives 10 of extra room and a limit of 40
    // gives none.
    if (step.given(fcr_n, &w)) extras[0] = extra_rows(step, down_row, 1, step.pmin - std::min(step.pmin, w));
  }
  if (in_reserve(step, 3)) {
    TARQ_generator_reserve_delivery(step, down_row, 3);
    const TimeSeries* fcr_d = TARQ_generator_p_fcr_min(step.generator, 3, step.n);
    if (step.given(fcr_d, &w)) {
      // Two types on the very same series share one band, so that the room below pmin is counted
      // once and not once per type.
      const int shared = fcr_d == fcr_n ? band_row(step, 1) : -1;
      extras[1] = extra_rows(step, down_row, 3, step.pmin - std::min(step.pmin, w), shared);
    }
  }
  if (in_reserve(step, 5)) {
    TARQ_generator_reserve_delivery(step, down_row, 5);
    if (step.given(frr_limit(step, &tarq_needle_comb::p_frr_min, &tarq_generator::p_frr_min), &w)) {
      extras[2] = extra_rows(step, down_row, 5, step.pmin - std::min(step.pmin, w));
    }
  }
  if (!in_reserve(step, kRrDown)) return;
  TARQ_generator_reserve_delivery(step, down_row, kRrDown);
  double rr_min = 0.0;
  const bool has_rr_min = step.given(step.generator.p_rr_min.get(), &rr_min);
  if (has_rr_min) {
    // RR_DOWN shares one band with the other down reserves' extra columns.
    extra_rows(step, down_row, kRrDown, step.pmin - std::min(rr_min, step.pmin));
    const int band = band_row(step, kRrDown);
    for (const int other : extras) {
      // The other extra columns keep their own band rows and join this one as well, so their sum
      // with that of RR_DOWN stays within the RR_DOWN band.
      if (other >= 0) lp.add_element(band, other, 1.0);
    }
  }
  if (!TARQ_generator_rr_down_stop(step)) return;
  // Column z is the room that opens when the unit may go down to zero to deliver RR_DOWN.
  const int z = lp.add(lp_col::kReserveGeneratorRrDownToZero, step.t, step.s, step.p, step.g, step.n);
  lp.set_bounds(z, 0.0, kLpInfinity);
  lp.add_element(down_row, z, -1.0);
  // z covers what the band leaves: with pmin = 30 and p_rr_min = 20 the extra column covers 10 and
  // z covers 20, together the whole 30. Without p_rr_min there is no band, and z covers pmin
  // alone.
  const double pz = has_rr_min ? std::min(rr_min, step.pmin) : step.pmin;
  const int zero_row = lp.add(lp_row::kReserveGeneratorRrDownToZero, step.t, step.s, step.p, step.g, step.n);
  lp.set_sense(zero_row, 'L');
  lp.add_element(zero_row, z, 1.0);
  unit_reserve::commitment_term(lp, zero_row, step.c, -pz);
  int tie = lp.find(lp_row::kReserveGeneratorExtraCommitment, step.t, step.s, step.p, step.g, step.n, kRrDown);
  // extra_rows makes this tie only when p_rr_min is given. Otherwise it is made here, so that z
  // too is held to the RR_DOWN delivery; when both exist, X and z together may not exceed it.
  if (tie < 0) {
    tie = lp.add(lp_row::kReserveGeneratorExtraCommitment, step.t, step.s, step.p, step.g, step.n, kRrDown);
    lp.set_sense(tie, 'L');
    lp.add_element(tie, step.delivery(kRrDown), -1.0);
  }
  lp.add_element(tie, z, 1.0);
}

// The penalty column that keeps a minimum row of a contribution fixed to 1
// feasible.
int min_limit_penalty(GeneratorReserveStep& step, int k) {
  // Found or made, so a second request for the same type at the step gets the same column.
  const int column = step.lp.find_or_add(lp_col::kReserveGeneratorMinLimitPenalty, step.t, step.s, step.p, step.g,
                                         step.n, k);
  step.lp.set_column(column, 2.0 * step.system.settings->reserve_group_penalty_cost * step.h, kLpInfinity, 0.0);
  return column;
}

bool only_spinning_rr_up(const GeneratorReserveStep& step, int k) {
  return k == kRrUp && step.generator.only_spinning_rr_up != 0;
}

// Tells whether a schedule may be exceeded at a cost: for RR_UP by the setting, for RR_DOWN when
// the unit may stop to deliver it, and not for the other types.
bool schedule_slack(const GeneratorReserveStep& step, int k) {
  if (k == kRrUp) return step.system.settings->rr_up_schedule_slack_flag != 0;
  return k == kRrDown && TARQ_generator_rr_down_stop(step);
}

}  // namespace

// Gathers what the row functions share for one unit at one step. The range pmin to pmax is the
// caller's, and c is the on-off column, or negative when there is none.
GeneratorReserveStep::GeneratorReserveStep(tarq_sys& system_in, tarq_plant& plant_in, tarq_generator& generator_in,
                                           int t_in, int s_in, double pmin_in, double pmax_in, int n_in, int c_in)
    : system(system_in),
      plant(plant_in),
      generator(generator_in),
      lp(system_in),
      t(t_in),
      s(s_in),
      p(TARQ_plant_index(plant_in.record)),
      g(generator_in.gen_number - 1),
      n(n_in),
      pmin(pmin_in),
      pmax(pmax_in),
      c(c_in),
      u(generator_in.gen_number - 1),
      full(TARQ_is_full_mode(&system_in)),
      h(lp.step_hours(t_in)),
      pelton(generator_in.type == kPeltonGeneratorType) {
  // A needle combination has a unit number of its own in the full description; elsewhere u stays
  // the generator's position.
  if (pelton && full) u = TARQ_needle_comb_unit_index(&system, p, g, n);
}

// On a null series the value is left as it was; otherwise it is overwritten even when the answer
// is false, and then holds the not-given marker. Callers must not use it after false without
// resetting it.
bool GeneratorReserveStep::given(const TimeSeries* series, double* value) const {
  if (series == nullptr) return false;
  *value = series->get_value(t, s);
  return *value != kValueNotGiven;
}

// Makes the delivery column first, because the schedule, minimum and maximum rows below find it
// through step.delivery and do nothing when it is missing. A negative side_row leaves the delivery
// off the capacity rows.
int TARQ_generator_reserve_delivery(GeneratorReserveStep& step, int side_row, int k) {
  LpBuilder& lp = step.lp;
  const unit_reserve::TypeSeries series = unit_reserve::type_series(step.generator, k);
  const int d = lp.add(lp_col::kReserveGeneratorDelivery, step.t, step.s, step.p, step.g, step.n, k);
  double cost = 0.0;
  // Resets the marker that given may have written, so that it does not become the column's cost.
  if (!step.given(series.cost, &cost)) cost = 0.0;
  lp.set_column(d, cost * step.h, kLpInfinity, 0.0);
  if (side_row >= 0) lp.add_element(side_row, d, 1.0);
  double value = 0.0;
  const auto& schedule = unit_reserves::kSchedules[static_cast<std::size_t>(k)];
  if (TARQ_series_given_and_flag_on((step.generator.*schedule.schedule).get(), (step.generator.*schedule.flag).get(),
                                    step.t, step.s) &&
      step.given((step.generator.*schedule.schedule).get(), &value)) {
    TARQ_generator_reserve_schedule_row(step, k, value);
  }
  if (step.given(series.minimum, &value)) TARQ_generator_reserve_min_rows(step, k, value);
  if (step.given(series.maximum, &value)) TARQ_generator_reserve_max_row(step, k, value);
  return d;
}

// The row has no index for the needle combination, so the combinations of a Pelton generator share
// it and meet the schedule together. With a schedule of 10 and deliveries of 6 and 3, the penalty
// column takes the missing 1.
void TARQ_generator_reserve_schedule_row(GeneratorReserveStep& step, int k, double value) {
  LpBuilder& lp = step.lp;
  const int d = step.delivery(k);
  if (d < 0) return;
  int row = lp.find(lp_row::kReserveGeneratorSchedule, step.t, step.s, step.p, step.g, k);
  if (row < 0) {
    const tarq_global_settings& settings = *step.system.settings;
    row = lp.add(lp_row::kReserveGeneratorSchedule, step.t, step.s, step.p, step.g, k);
    lp.set_sense(row, 'E');
    // Set only when the row is made; a later combination adds its delivery and leaves the
    // scheduled value alone.
    lp.set_rhs(row, value);
    const int penalty =
        lp.add(lp_col::kReserveSchedulePenalty, step.t, step.s, step.p, kGeneratorKindCode, step.g, k);
    lp.set_column(penalty, step.h * settings.reserve_schedule_penalty_cost, kLpInfinity, 0.0);
    lp.add_element(row, penalty, 1.0);
    if (schedule_slack(step, k)) {
      const int slack = lp.add(lp_col::kReserveScheduleSlack, step.t, step.s, step.p, kGeneratorKindCode, step.g, k);
      lp.set_column(slack, step.h * settings.reserve_group_slack_cost, kLpInfinity, 0.0);
      // The penalty covers a delivery below the schedule, the slack one above it: a delivery of 12
      // against 10 needs a slack of 2. Without a slack column the delivery cannot exceed the
      // schedule.
      lp.add_element(row, slack, -1.0);
    }
  }
  lp.add_element(row, d, 1.0);
}

// Returns the 0 to 1 column that tells whether the unit contributes to type k. The maximum and
// minimum rows both ask for it, and the first request makes it.
int TARQ_generator_reserve_contribution(GeneratorReserveStep& step, int k) {
  LpBuilder& lp = step.lp;
  int b = lp.find(lp_col::kReserveGeneratorContribution, step.t, step.s, step.p, step.g, step.n, k);
  if (b >= 0) return b;
  b = lp.add(lp_col::kReserveGeneratorContribution, step.t, step.s, step.p, step.g, step.n, k);
  lp.set_column(b, step.system.settings->reserve_contribution_cost, 1.0, 0.0);
  // Left continuous and unfixed in both descriptions, so neither branch below may touch it.
  if (only_spinning_rr_up(step, k)) return b;
  if (TARQ_use_binary_reserve_limits(&step.system, &step.plant, step.t, step.s)) {
    lp.set_binary(b);
  } else if (!step.full) {
    // Where no binary is used the incremental description fixes the column from the stored
    // delivery; in the full description it stays continuous.
    TARQ_fix_generator_reserve_contribution(step, b, k);
  }
  return b;
}

void TARQ_fix_generator_reserve_contribution(GeneratorReserveStep& step, int column, int k) {
  // The range test comes before type_series is asked for a series, so a number outside the types
  // is not used as an index.
  const bool known = k >= 0 && k < kReserveTypeCount;
  const double previous =
      known ? get_series_value_raw(unit_reserve::type_series(step.generator, k).delivery, step.t, step.s) : 0.0;
  // A type outside 0..7 has no delivery: its contribution is switched off.
  unit_reserve::apply_fix(step.lp, column, unit_reserve::contribution_fix(step.system, step.plant, step.t, step.s,
                                                                          previous));
}

// Ties the delivery to its contribution by the limit m. Unlike a minimum, a maximum of 0 still
// gets its row, since it does restrict the delivery.
void TARQ_generator_reserve_max_row(GeneratorReserveStep& step, int k, double m) {
  const int d = step.delivery(k);
  if (d < 0 || m == kValueNotGiven) return;
  const int b = TARQ_generator_reserve_contribution(step, k);
  const int row = step.lp.add(lp_row::kReserveGeneratorMax, step.t, step.s, step.p, step.g, step.n, k);
  unit_reserve::max_row(step.lp, row, d, b, m);
}

void TARQ_generator_reserve_min_rows(GeneratorReserveStep& step, int k, double m) {
  const int d = step.delivery(k);
  // A minimum of about 0 asks for nothing, so it makes neither rows nor a contribution column.
  if (d < 0 || m <= unit_reserve::kTiny || m == kValueNotGiven) return;
  LpBuilder& lp = step.lp;
  const int b = TARQ_generator_reserve_contribution(step, k);
  const int row = lp.add(lp_row::kReserveGeneratorMin, step.t, step.s, step.p, step.g, step.n, k);
  // For RR_UP from spinning units only, -1 is passed in place of the upper row.
  const int upper = only_spinning_rr_up(step, k)
                        ? -1
                        : lp.add(lp_row::kReserveGeneratorMinUpperBound, step.t, step.s, step.p, step.g, step.n, k);
  // Read after the contribution column was requested, since that call is what may make it binary.
  const bool binary = step.system.lp_matrix->column_types[static_cast<std::size_t>(b)] == 'B';
  // The penalty column is passed as a function, so it is made only if min_rows asks for it.
  unit_reserve::min_rows(lp, row, upper, d, b, m, 2.0 * step.pmax, binary,
                         [&] { return min_limit_penalty(step, k); });
}

// Prices the change of each delivery from the step before. It must not be called at step 0, and
// the step before must already be built: a missing column on either side skips the type without a
// word.
void TARQ_generator_reserve_ramping_rows(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (!in_reserve(step, k)) continue;
    const double cost = unit_reserve::ramping_cost(step.system, step.generator, k, step.t, step.s,
                                                   step.system.settings->gen_reserve_ramping_cost);
    if (cost == 0.0 || cost == kValueNotGiven) continue;
    const int now = step.delivery(k);
    const int before = lp.find(lp_col::kReserveGeneratorDelivery, step.t - 1, step.s, step.p, step.g, step.n, k);
    if (now < 0 || before < 0) continue;
    // The two directions are separate columns told apart by the last index, so that each can have
    // a lower bound of 0 and a positive cost.
    const int decrease = lp.add(lp_col::kReserveGeneratorRamping, step.t, step.s, step.p, step.g, step.n, k, kLpUp);
    const int increase =
        lp.add(lp_col::kReserveGeneratorRamping, step.t, step.s, step.p, step.g, step.n, k, kLpDown);
    lp.set_column(decrease, cost, kLpInfinity, 0.0);
    lp.set_column(increase, cost, kLpInfinity, 0.0);
    const int row = lp.add(lp_row::kReserveGeneratorRamping, step.t, step.s, step.p, step.g, step.n, k);
    unit_reserve::ramping_row(lp, row, decrease, increase, now, before);
  }
}

void TARQ_generator_spinning_reserve_rows(GeneratorReserveStep& step) {
  LpBuilder& lp = step.lp;
  // The limit is written only when the row is made, so a generator with several needle
  // combinations keeps one limit for their sum.
  unit_reserve::spinning_rows(step, step.generator, [&](int direction, double limit) {
    // One row per generator: each needle combination adds its own
    // deliveries to the row the first one made.
    int row = lp.find(lp_row::kReserveGeneratorMaxSpinning, step.t, step.s, step.p, step.g, direction);
    if (row < 0) {
      row = lp.add(lp_row::kReserveGeneratorMaxSpinning, step.t, step.s, step.p, step.g, direction);
      lp.set_sense(row, 'L');
      lp.set_rhs(row, limit);
    }
    return row;
  });
}

// The down rows, the schedule slack and the final stop rows all ask this one question, so the
// three agree on whether the unit may stop for RR_DOWN.
bool TARQ_generator_rr_down_stop(const GeneratorReserveStep& step) {
  return TARQ_generator_rr_down_stop_mip(&step.system, &step.generator, step.t, step.s);
}

// Builds the reserve rows of one unit, or of needle combination j. The up and down rows come first
// because they make delivery columns that the ramping rows then look up.
void TARQ_generator_reserve_rows(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t, int s,
                                 double lowest, double highest, int j, int on_column) {
  if (highest < kNoCapacity) return;
  GeneratorReserveStep step(system, plant, generator, t, s, lowest, highest, j, on_column);
  if (in_any(step, std::array<int, 4>{0, 2, 4, 6})) TARQ_generator_up_reserve_rows(step);
  if (in_any(step, std::array<int, 4>{1, 3, 5, 7})) TARQ_generator_down_reserve_rows(step);
  if (system.settings->fcr_n_equality_flag != 0) TARQ_generator_fcr_n_equality_row(step);
  if (in_any(step, std::array<int, 4>{0, 1, 2, 3})) TARQ_generator_fcr_rows(step);
  // The first step has no delivery before it to compare with.
  if (t != 0) TARQ_generator_reserve_ramping_rows(step);
  TARQ_generator_spinning_reserve_rows(step);
  if (TARQ_generator_rr_down_stop(step)) TARQ_generator_rr_down_stop_rows(step);
}
