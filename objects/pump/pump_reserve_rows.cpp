// A pump's delivery columns per reserve type, its up and down head-room rows
// with their extra bands, and the schedule, limit, spinning and ramping rows
// of its deliveries.
#include "objects/pump/pump_reserve_rows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/generator/unit_reserve_participation.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/pump/pump_reserves.h"
#include "objects/pump/pump_state.h"
#include "objects/reserve/reserve_rules.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kNoCapacity = 0.01;  // a pump with less room offers no reserve

template <std::size_t N>
bool in_any(const PumpReserveStep& step, const std::array<int, N>& types) {
  return std::any_of(types.begin(), types.end(), [&](int k) { return step.in_reserve(k); });
}

// RR_DOWN limited to a spinning pump is treated apart in three places: it goes into the down
// head-room row, its contribution column stays continuous, and its minimum gets no upper-bound
// row.
bool spinning_rr_down(const PumpReserveStep& step, int k) {
  return k == kRrDown && step.pump.only_spinning_rr_down == 1;
}

// An extra column X_k in the head-room row with its band row 205 (the band
// row of `shared_k` when that exists, else its own with room `band`) and its
// row 206 X_k <= D_k.
int extra_rows(PumpReserveStep& step, int headroom_row, int k, double band, int shared_k) {
  LpBuilder& lp = step.lp;
  const int x = lp.add(lp_col::kPumpReserveExtra, step.t, step.s, step.p, step.u, k);
  lp.set_bounds(x, 0.0, kLpInfinity);
  // The -1 loosens the head-room row, so deliveries there may exceed the normal room by X_k.
  lp.add_element(headroom_row, x, -1.0);
  int band_row = lp.find(lp_row::kReservePumpExtraLimit, step.t, step.s, step.p, step.u, shared_k);
  if (band_row < 0) {
    band_row = lp.add(lp_row::kReservePumpExtraLimit, step.t, step.s, step.p, step.u, k);
    lp.set_sense(band_row, 'L');
    // The room is band x on, so a stopped pump gets no extra room.
    unit_reserve::commitment_term(lp, band_row, step.on, -band);
  }
  lp.add_element(band_row, x, 1.0);
  // Without this tie the extra room opened for type k could be used by the other deliveries in the
  // same head-room row.
  const int tie = lp.add(lp_row::kReservePumpExtraCommitment, step.t, step.s, step.p, step.u, k);
  lp.set_sense(tie, 'L');
  lp.add_element(tie, x, 1.0);
  lp.add_element(tie, step.delivery(k), -1.0);
  return x;
}

// FCR up deliveries below the lowest consumption, down to "p_fcr_min";
// FCR_D_UP shares the band of FCR_N_UP.
void fcr_up_extras(PumpReserveStep& step, int headroom_row) {
  double v = 0.0;
  if (step.single_point || !step.given(step.pump.p_fcr_min.get(), &v)) return;
  // The min keeps the band from going negative: with K = 20, a p_fcr_min of 15 gives 5 MW of extra
  // room and one of 25 gives none.
  const double band = step.K - std::min(step.K, v);
  for (const int k : {0, 2}) {
    if (step.delivery(k) >= 0) extra_rows(step, headroom_row, k, band, 0);
  }
}

// RR_UP below the lowest consumption, down to "p_rr_min" or, under the
// RR-UP stop switch, to 0; its band also bounds the FCR up extras.
void rr_up_extra(PumpReserveStep& step, int headroom_row) {
  if (step.delivery(kRrUp) < 0 || step.single_point) return;
  double rr_min = 0.0;
  const bool has_rr_min = step.given(step.pump.p_rr_min.get(), &rr_min);
  if (!has_rr_min && !TARQ_pump_rr_up_stop_mip(&step.system, step.pump, step.t, step.s)) return;
  // Without p_rr_min the whole of K becomes the band, which lets RR_UP count on consumption going
  // down to 0.
  const double band = step.K - std::min(step.K, has_rr_min ? rr_min : 0.0);
  extra_rows(step, headroom_row, kRrUp, band, kRrUp);
  const int band_row = step.lp.find(lp_row::kReservePumpExtraLimit, step.t, step.s, step.p, step.u, kRrUp);
  for (const int k : {0, 2}) {
    // The FCR extras must already exist here, so this runs after fcr_up_extras. With K = 20,
    // p_fcr_min = 15 and p_rr_min = 5, the FCR extras share 5 MW and all the extras together share
    // 15 MW.
    if (const int x = step.extra(k); x >= 0) step.lp.add_element(band_row, x, 1.0);
  }
}

// FCR down deliveries above the highest consumption, up to "p_fcr_max";
// FCR_D_DOWN shares the band of FCR_N_DOWN.
void fcr_down_extras(PumpReserveStep& step, int headroom_row) {
  double v = 0.0;
  if (step.single_point || !step.given(step.pump.p_fcr_max.get(), &v)) return;
  // The max does the same job upwards: with M = 50, a p_fcr_max of 55 gives 5 MW of extra room and
  // one of 45 gives none.
  const double band = std::max(step.M, v) - step.M;
  for (const int k : {1, 3}) {
    if (step.delivery(k) >= 0) extra_rows(step, headroom_row, k, band, 1);
  }
}

// Handed to unit_reserve::min_rows as a callback, so the column is only created if that helper
// asks for it. It costs twice the reserve group penalty per hour of the step.
int min_limit_penalty(PumpReserveStep& step, int k) {
  const int column = step.lp.find_or_add(lp_col::kReservePumpMinLimitPenalty, step.t, step.s, step.p, step.u, k);
  step.lp.set_column(column, 2.0 * step.system.settings->reserve_group_penalty_cost * step.h, kLpInfinity, 0.0);
  return column;
}

}  // namespace

// The step gathers what the row builders share, with K as the pump's lowest consumption and M as
// its highest. h is computed from lp, and C++ initialises members in the order the class declares
// them, so lp has to stay declared before h.
PumpReserveStep::PumpReserveStep(tarq_sys& system_in, const tarq_plant& plant_in, const tarq_pump& pump_in, int t_in,
                                 int s_in, int u_in, double lowest, double highest, int on_in)
    : system(system_in),
      plant(plant_in),
      pump(pump_in),
      lp(system_in),
      t(t_in),
      s(s_in),
      p(TARQ_plant_index(plant_in.record)),
      u(u_in),
      K(lowest),
      M(highest),
      on(on_in),
      full(TARQ_is_full_mode(&system_in)),
      h(lp.step_hours(t_in)),
      single_point(TARQ_pump_has_single_point_curve(pump_in)) {}

bool PumpReserveStep::in_reserve(int k) const { return pump_in_reserve(pump, k, t, s); }

// A null series leaves value untouched, while an entry that is not given writes kValueNotGiven
// into it. Callers may therefore use value only when this returns true.
bool PumpReserveStep::given(const TimeSeries* series, double* value) const {
  if (series == nullptr) return false;
  *value = series->get_value(t, s);
  return *value != kValueNotGiven;
}

// Upward reserve from a pump means consuming less, so the room is the consumption above K: at 35
// MW with K = 20, the deliveries can add up to 15 MW before any extras.
void TARQ_pump_up_reserve_rows(PumpReserveStep& step) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReservePump, step.t, step.s, step.p, step.u, kLpUp);
  lp.set_sense(row, 'L');
  if (const int p = step.production(); p >= 0) lp.add_element(row, p, -1.0);
  unit_reserve::commitment_term(lp, row, step.on, step.K);
  for (const int k : {0, 2, 4, kRrUp}) {
    if (step.in_reserve(k)) TARQ_pump_reserve_delivery(step, row, k);
  }
  // The extras look up the delivery columns, so they come after the loop, and the FCR ones come
  // before RR_UP, whose band row takes them in.
  fcr_up_extras(step, row);
  rr_up_extra(step, row);
}

// The mirror of the up row: downward reserve means consuming more, so at 35 MW with M = 50 there
// are 15 MW of room before any extras.
void TARQ_pump_down_reserve_rows(PumpReserveStep& step) {
  LpBuilder& lp = step.lp;
  const int row = lp.add(lp_row::kReservePump, step.t, step.s, step.p, step.u, kLpDown);
  lp.set_sense(row, 'L');
  if (const int p = step.production(); p >= 0) lp.add_element(row, p, 1.0);
  unit_reserve::commitment_term(lp, row, step.on, -step.M);
  for (const int k : {1, 3, 5}) {
    if (step.in_reserve(k)) TARQ_pump_reserve_delivery(step, row, k);
  }
  fcr_down_extras(step, row);
  if (!step.in_reserve(kRrDown)) return;
  // RR_DOWN takes a share of this row's room only when it is limited to a spinning pump. Otherwise
  // separate rows handle it, and they are not given this row.
  if (spinning_rr_down(step, kRrDown)) {
    TARQ_pump_reserve_delivery(step, row, kRrDown);
  } else {
    TARQ_pump_rr_down_step_rows(step);
  }
}

int TARQ_pump_reserve_delivery(PumpReserveStep& step, int headroom_row, int k) {
  LpBuilder& lp = step.lp;
  const unit_reserve::TypeSeries series = unit_reserve::type_series(step.pump, k);
  // The column has to be added first, because the schedule, minimum and maximum rows below find it
  // through step.delivery(k) and do nothing without it.
  const int d = lp.add(lp_col::kPumpReserveDelivery, step.t, step.s, step.p, step.u, k);
  double value = 0.0;
  lp.set_column(d, step.given(series.cost, &value) ? value * step.h : 0.0, kLpInfinity, 0.0);
  // A negative row number means the delivery belongs to no head-room row.
  if (headroom_row >= 0) lp.add_element(headroom_row, d, 1.0);
  const auto& schedule = unit_reserves::kSchedules[static_cast<std::size_t>(k)];
  // A schedule counts only with its flag on and a value given; the last test also loads that
  // value.
  if (TARQ_series_given_and_flag_on((step.pump.*schedule.schedule).get(), (step.pump.*schedule.flag).get(), step.t,
                                    step.s) &&
      step.given((step.pump.*schedule.schedule).get(), &value)) {
    TARQ_pump_reserve_schedule_row(step, k, value);
  }
  // The same local variable is reused for each limit, which works because given() refills it just
  // before each use.
  if (step.given(series.minimum, &value)) TARQ_pump_reserve_min_rows(step, k, value, step.M);
  if (step.given(series.maximum, &value)) TARQ_pump_reserve_max_row(step, k, value);
  return d;
}

void TARQ_pump_reserve_schedule_row(PumpReserveStep& step, int k, double value) {
  const int d = step.delivery(k);
  if (d < 0) return;
  LpBuilder& lp = step.lp;
  const tarq_global_settings& settings = *step.system.settings;
  const int row = lp.add(lp_row::kPumpReserveSchedule, step.t, step.s, step.p, step.u, k);
  // The row reads delivery + penalty = schedule, so 7 MW delivered against 10 scheduled costs 3 MW
  // of penalty. A shortfall is thus paid for and does not make the problem infeasible.
  lp.set_sense(row, 'E');
  lp.set_rhs(row, value);
  lp.add_element(row, d, 1.0);
  // The kind code in the tuple marks the column as a pump's, apart from the plant and unit
  // indices.
  const int penalty = lp.add(lp_col::kReserveSchedulePenalty, step.t, step.s, step.p, kPumpKindCode, step.u, k);
  lp.set_column(penalty, step.h * settings.reserve_schedule_penalty_cost, kLpInfinity, 0.0);
  lp.add_element(row, penalty, 1.0);
  if (!step.single_point) return;
  // A pump that only runs at one point may have to deliver less than
  // scheduled.
  const int slack = lp.add(lp_col::kReserveScheduleSlack, step.t, step.s, step.p, kPumpKindCode, step.u, k);
  const double cost = settings.rr_up_schedule_slack_flag != 0 ? settings.reserve_group_slack_cost
                                                              : settings.reserve_schedule_penalty_cost;
  lp.set_column(slack, step.h * cost, kLpInfinity, 0.0);
  // The slack has the opposite sign to the penalty, so it takes up delivery above the schedule: 12
  // MW against 10 gives a slack of 2.
  lp.add_element(row, slack, -1.0);
}

int TARQ_pump_reserve_contribution(PumpReserveStep& step, int k) {
  LpBuilder& lp = step.lp;
  // The column is shared by all callers for this type, so it is created once, with bounds 0 to 1,
  // and found again later.
  int b = lp.find(lp_col::kReservePumpContribution, step.t, step.s, step.p, step.u, k);
  if (b < 0) {
    b = lp.add(lp_col::kReservePumpContribution, step.t, step.s, step.p, step.u, k);
    lp.set_column(b, step.system.settings->reserve_contribution_cost, 1.0, 0.0);
  }
  if (spinning_rr_down(step, k)) return b;
  // With binary limits the solver decides whether the pump contributes. Without them the full
  // description leaves the column continuous, and the other mode settles it from the previous
  // delivery.
  if (TARQ_use_binary_reserve_limits(&step.system, &step.plant, step.t, step.s)) {
    lp.set_binary(b);
  } else if (!step.full) {
    TARQ_pump_fix_contribution(step, b, k);
  }
  return b;
}

void TARQ_pump_fix_contribution(PumpReserveStep& step, int column, int k) {
  // Reads the delivery stored in the type's series for this step, which the shared rule turns into
  // a fix for the column.
  const double previous = get_series_value_raw(unit_reserve::type_series(step.pump, k).delivery, step.t, step.s);
  unit_reserve::apply_fix(step.lp, column,
                          unit_reserve::contribution_fix(step.system, step.plant, step.t, step.s, previous));
}

void TARQ_pump_reserve_min_rows(PumpReserveStep& step, int k, double minimum, double x) {
  const int d = step.delivery(k);
  // A minimum this close to zero restricts nothing, so it gets no contribution column and no rows.
  if (d < 0 || minimum <= unit_reserve::kTiny) return;
  LpBuilder& lp = step.lp;
  const int b = TARQ_pump_reserve_contribution(step, k);
  const int row = lp.add(lp_row::kReservePumpMin, step.t, step.s, step.p, step.u, k);
  const int upper =
      spinning_rr_down(step, k) ? -1 : lp.add(lp_row::kReservePumpMinUpperBound, step.t, step.s, step.p, step.u, k);
  // The type is read back from the matrix, so TARQ_pump_reserve_contribution must already have
  // settled it.
  const bool binary = step.system.lp_matrix->column_types[static_cast<std::size_t>(b)] == 'B';
  // The bound x is doubled here. A call from the delivery builder passes M, so a highest
  // consumption of 50 MW arrives as 100.
  unit_reserve::min_rows(lp, row, upper, d, b, minimum, 2.0 * x, binary, [&] { return min_limit_penalty(step, k); });
}

void TARQ_pump_reserve_max_row(PumpReserveStep& step, int k, double maximum) {
  const int d = step.delivery(k);
  if (d < 0) return;
  const int row = step.lp.add(lp_row::kReservePumpMax, step.t, step.s, step.p, step.u, k);
  step.lp.set_sense(row, 'L');
  // The maximum is a plain constant, not scaled by the on-off or contribution column.
  step.lp.set_rhs(row, maximum);
  step.lp.add_element(row, d, 1.0);
}

void TARQ_pump_fcr_n_equality_row(PumpReserveStep& step) {
  const int up = step.delivery(0);
  const int down = step.delivery(1);
  // Both deliveries must exist already. If the pump offers FCR_N in only one direction, no row is
  // written and that delivery stays unpaired.
  if (up < 0 || down < 0) return;
  const int row = step.lp.add(lp_row::kPumpFcrNEquality, step.t, step.s, step.p, step.u);
  step.lp.set_sense(row, 'E');
  step.lp.add_element(row, up, 1.0);
  step.lp.add_element(row, down, -1.0);
}

void TARQ_pump_spinning_max_rows(PumpReserveStep& step) {
  // The shared helper works out the limits; the callback only adds the pump's own row for a
  // direction and returns its number.
  unit_reserve::spinning_rows(step, step.pump, [&step](int direction, double limit) {
    const int row = step.lp.add(lp_row::kReservePumpMaxSpinning, step.t, step.s, step.p, step.u, direction);
    step.lp.set_sense(row, 'L');
    step.lp.set_rhs(row, limit);
    return row;
  });
}

void TARQ_pump_reserve_ramping_rows(PumpReserveStep& step) {
  LpBuilder& lp = step.lp;
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (!step.in_reserve(k)) continue;
    const double cost = unit_reserve::ramping_cost(step.system, step.pump, k, step.t, step.s,
                                                   step.system.settings->pump_reserve_ramping_cost);
    if (cost == 0.0 || cost == kValueNotGiven) continue;
    const int now = step.delivery(k);
    // The previous step's delivery is looked up in the LP, so that step must be built first. If
    // the pump had no delivery of this type then, the change costs nothing.
    const int before = lp.find(lp_col::kPumpReserveDelivery, step.t - 1, step.s, step.p, step.u, k);
    if (now < 0 || before < 0) continue;
    const int decrease = lp.add(lp_col::kReservePumpRamping, step.t, step.s, step.p, step.u, k, kLpUp);
    const int increase = lp.add(lp_col::kReservePumpRamping, step.t, step.s, step.p, step.u, k, kLpDown);
    // The cost is not multiplied by the step's hours, because it prices a change between steps and
    // not an amount held over time.
    lp.set_column(decrease, cost, kLpInfinity, 0.0);
    lp.set_column(increase, cost, kLpInfinity, 0.0);
    const int row = lp.add(lp_row::kReservePumpRamping, step.t, step.s, step.p, step.u, k);
    unit_reserve::ramping_row(lp, row, decrease, increase, now, before);
  }
}

void TARQ_pump_reserve_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s, int u,
                            double lowest, double highest, int on_column) {
  if (highest < kNoCapacity) return;
  PumpReserveStep step(system, plant, pump, t, s, u, lowest, highest, on_column);
  // The head-room rows come first because they create most of the delivery columns that the later
  // calls look up.
  if (in_any(step, std::array<int, 4>{0, 2, 4, kRrUp})) TARQ_pump_up_reserve_rows(step);
  if (in_any(step, std::array<int, 4>{1, 3, 5, kRrDown})) TARQ_pump_down_reserve_rows(step);
  if (system.settings->fcr_n_equality_flag != 0) TARQ_pump_fcr_n_equality_row(step);
  if (in_any(step, std::array<int, 4>{0, 1, 2, 3})) TARQ_pump_fcr_rows(step);
  TARQ_pump_spinning_max_rows(step);
  // The first step has no earlier delivery to compare with.
  if (t > 0) TARQ_pump_reserve_ramping_rows(step);
  if (TARQ_pump_rr_up_stop_mip(&system, pump, t, s)) TARQ_pump_rr_up_stop_rows(step);
}
