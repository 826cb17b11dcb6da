/*
 * Builds soft rows that hold reservoir storage within its limits as if the reserve delivered at
 * step t were activated for T hours. The lookup functions resolve time, factor and penalty per
 * reserve type through one table of settings, while T and the factor a come to the row builder as
 * arguments. The builder collects the delivery columns once, then walks each reservoir forward
 * from t, summing the volume per MW into a running factor F. Each step gives a volume row and,
 * where a tactical limit applies, a second one. Delivery columns must be in the program
 * beforehand, since without them no rows are made.
 */
#include "objects/reserve/plant_activation_rows.h"

#include <array>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// Tolerance for scalars and flags: a plant value above -1e-6 counts as set, so 0 is the plant's
// own choice, and the coupling flag is on only above 1e-6.
constexpr double kTiny = 1e-6;

// The three settings of one reserve type, on the plant and globally.
struct ActivationSettings {
  double tarq_plant::*plant_time;
  std::unique_ptr<TimeSeries> tarq_plant::*plant_factor;
  std::unique_ptr<TimeSeries> tarq_plant::*plant_penalty;
  double tarq_global_settings::*time;
  double tarq_global_settings::*factor;
  double tarq_global_settings::*penalty;
};

using P = tarq_plant;
using G = tarq_global_settings;
// The position is the type number k. The order must stay, because settings_of indexes by k,
// up_type reads the direction from parity and coupled_columns steps from FCR_D to FCR_N by
// subtracting 2.
constexpr std::array<ActivationSettings, 8> kSettings{{
    {&P::fcr_n_up_activation_time, &P::fcr_n_up_activation_factor, &P::fcr_n_up_activation_penalty_cost,
     &G::fcr_n_up_activation_time, &G::fcr_n_up_activation_factor, &G::fcr_n_up_activation_penalty_cost},
    {&P::fcr_n_down_activation_time, &P::fcr_n_down_activation_factor, &P::fcr_n_down_activation_penalty_cost,
     &G::fcr_n_down_activation_time, &G::fcr_n_down_activation_factor, &G::fcr_n_down_activation_penalty_cost},
    {&P::fcr_d_up_activation_time, &P::fcr_d_up_activation_factor, &P::fcr_d_up_activation_penalty_cost,
     &G::fcr_d_up_activation_time, &G::fcr_d_up_activation_factor, &G::fcr_d_up_activation_penalty_cost},
    {&P::fcr_d_down_activation_time, &P::fcr_d_down_activation_factor, &P::fcr_d_down_activation_penalty_cost,
     &G::fcr_d_down_activation_time, &G::fcr_d_down_activation_factor, &G::fcr_d_down_activation_penalty_cost},
    {&P::frr_up_activation_time, &P::frr_up_activation_factor, &P::frr_up_activation_penalty_cost,
     &G::frr_up_activation_time, &G::frr_up_activation_factor, &G::frr_up_activation_penalty_cost},
    {&P::frr_down_activation_time, &P::frr_down_activation_factor, &P::frr_down_activation_penalty_cost,
     &G::frr_down_activation_time, &G::frr_down_activation_factor, &G::frr_down_activation_penalty_cost},
    {&P::rr_up_activation_time, &P::rr_up_activation_factor, &P::rr_up_activation_penalty_cost,
     &G::rr_up_activation_time, &G::rr_up_activation_factor, &G::rr_up_activation_penalty_cost},
    {&P::rr_down_activation_time, &P::rr_down_activation_factor, &P::rr_down_activation_penalty_cost,
     &G::rr_down_activation_time, &G::rr_down_activation_factor, &G::rr_down_activation_penalty_cost},
}};

const ActivationSettings& settings_of(int k) {
  // Checked before the cast, since a negative k would turn into a huge unsigned index.
  if (k < 0 || k >= static_cast<int>(kSettings.size())) {
    throw TarqCoreException("Reserve type {:d} has no activation settings", k);
  }
  return kSettings[static_cast<std::size_t>(k)];
}

// The plant's series value at (t, s) when the plant has the series, else
// the global value. A 1e40 in the plant's series stays: the builder skips
// such a step rather than taking the global factor there.
double plant_or_global(const TimeSeries* own, int t, int s, double global) {
  return own != nullptr ? get_series_value_raw(own, t, s) : global;
}

bool up_type(int k) { return k % 2 == 0; }

// The FCR_N deliveries that a coupled FCR_D delivery of type k activates in
// full: type 0 for FCR_D_UP, 1 for FCR_D_DOWN, when the plant's flag is on.
std::vector<int> coupled_columns(tarq_sys& system, const tarq_plant& plant, int t, int s, int k) {
  if (k != 2 && k != 3) return {};
  if (lp_value_or(plant.coupled_fcr_activation_flag.get(), t, s, 0.0) <= kTiny) return {};
  return TARQ_plant_reserve_delivery_columns(system, plant, t, s, k - 2);
}

// Scales the ordinary activation penalty. With a penalty of 50, an own scaling of 0.2 gives 10,
// while -1 falls back to the global scaling; an own 0 is kept and turns the tactical rows off.
double tactical_cost(const tarq_sys& system, const tarq_plant& plant, double penalty) {
  const double own = plant.reserve_tactical_activation_cost_scaling;
  return (own > -kTiny ? own : system.settings->reserve_tactical_activation_cost_scaling) * penalty;
}

// A tactical limit of the reservoir at (i, s): given and its flag on.
bool tactical_limit(const TimeSeries* limit, const TimeSeries* flag, int i, int s, double* value) {
  if (flag == nullptr || lp_value_or(flag, i, s, 0.0) <= 0.0) return false;
  const auto given = lp_given_value(limit, i, s);
  if (!given) return false;
  *value = *given;
  return true;
}

// What one reservoir's rows share at step i: the index, the storage, the
// reserves moved by the accumulated factor F and the branch.
struct ActivationStep {
  // d is 1 for a lower-limit row and 0 for an upper one, which keeps the keys of calls with
  // different low_side apart.
  std::array<int, 7> index;  // (t, s, i, p, r, k, d)
  int storage;
  double share;    // a x F on each delivery
  double coupled;  // F on each coupled FCR_N delivery
  bool lower;
};

// One row of `row_kind` with its penalty column of `column_kind` and cost:
// V -/+ a F R -/+ F C, the penalty relieving the limit.
template <typename RowKind, typename ColumnKind>
void activation_row(LpBuilder& lp, RowKind row_kind, ColumnKind column_kind, const ActivationStep& step,
                    double limit, double cost, const std::vector<int>& deliveries,
                    const std::vector<int>& coupled) {
  const auto& x = step.index;
  const int row = lp.add(row_kind, x[0], x[1], x[2], x[3], x[4], x[5], x[6]);
  const int penalty = lp.add(column_kind, x[0], x[1], x[2], x[3], x[4], x[5], x[6]);
  lp.set_column(penalty, cost, kLpInfinity, 0.0);
  // A lower row reads V - aF R - F C + penalty >= limit, an upper one V + aF R + F C - penalty <=
  // limit. With limit 10, storage 12, 30 MW delivered and aF 0.1, the lower row gets 12 - 3 = 9
  // and needs a penalty of 1.
  const double sign = step.lower ? -1.0 : 1.0;
  lp.set_sense(row, step.lower ? 'G' : 'L');
  lp.set_rhs(row, limit);
  lp.add_element(row, penalty, -sign);
  lp.add_element(row, step.storage, 1.0);
  for (const int column : deliveries) lp.add_element(row, column, sign * step.share);
  for (const int column : coupled) lp.add_element(row, column, sign * step.coupled);
}

}  // namespace

double TARQ_plant_activation_time(const tarq_sys& system, const tarq_plant& plant, int k) {
  const ActivationSettings& of = settings_of(k);
  const double own = plant.*of.plant_time;
  // An own time of 0 is kept; handed on as T it makes no rows, because the step loop does not
  // start.
  return own > -kTiny ? own : system.settings.get()->*of.time;
}

double TARQ_plant_activation_factor(const tarq_sys& system, const tarq_plant& plant, int t, int s, int k) {
  const ActivationSettings& of = settings_of(k);
  return plant_or_global((plant.*of.plant_factor).get(), t, s, system.settings.get()->*of.factor);
}

double TARQ_plant_activation_penalty_cost(const tarq_sys& system, const tarq_plant& plant, int t, int s, int k) {
  const ActivationSettings& of = settings_of(k);
  return plant_or_global((plant.*of.plant_penalty).get(), t, s, system.settings.get()->*of.penalty);
}

std::vector<int> TARQ_plant_reserve_delivery_columns(tarq_sys& system, const tarq_plant& plant, int t, int s, int k) {
  const LpBuilder lp(system);
  const int p = TARQ_plant_index(plant.record);
  std::vector<int> found;
  for (const auto& entry : lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, kLpAny, kLpAny, k)) {
    found.push_back(entry.number);
  }
  for (const auto& entry : lp.query(lp_col::kPumpReserveDelivery, t, s, p, kLpAny, k)) found.push_back(entry.number);
  return found;
}

void TARQ_plant_activation_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int k, int low_side,
                                double T, double a, const ActivationTable& table) {
  if (table.empty()) return;
  const std::vector<int> deliveries = TARQ_plant_reserve_delivery_columns(system, plant, t, s, k);
  if (deliveries.empty()) return;
  const std::vector<int> coupled = coupled_columns(system, plant, t, s, k);
  // Read at t, so each step of the window pays the cost of the delivery step, not its own.
  const double pc = TARQ_plant_activation_penalty_cost(system, plant, t, s, k);
  const double tc = tactical_cost(system, plant, pc);
  // Type 2 with low_side 1 compares true with true and gives lower rows; type 3 with low_side 0
  // compares false with false and does too.
  const bool lower = up_type(k) == (low_side == 1);
  LpBuilder lp(system);
  const int p = TARQ_plant_index(plant.record);
  for (const auto& [reservoir, factors] : table) {
    const int r = reservoir->reservoir_index;
    // Hours passed before step i; F below is the volume per MW moved by the end of step i. Both
    // start afresh for each reservoir.
    double accumulated = 0.0;
    double F = 0.0;
    for (int i = t; accumulated < T && i < lp.step_count(); ++i) {
      const double h = lp.step_hours(i);
      // The last step counts by the part that T covers. With T 2.5 and one-hour steps the
      // fractions are 1, 1 and 0.5; a table value of 0.4 then gives F 0.4, 0.8 and 1.0.
      const double frac = T <= accumulated + h ? (T - accumulated) / h : 1.0;
      F += get_series_value_raw(factors.get(), i, s) * frac;
      double lo = 0.0;
      double hi = 0.0;
      reservoir_volume_limits(*reservoir, i, s, lo, hi);
      const ActivationStep step{{t, s, i, p, r, k, lower ? 1 : 0}, lp.find(lp_col::kReservoirStorage, i, s, r),
                                a * F, F, lower};
      activation_row(lp, lp_row::kReservePlantActivation, lp_col::kReservePlantActivationPenalty, step,
                     lower ? lo : hi, pc, deliveries, coupled);
      double tactical = 0.0;
      const bool flagged = lower ? tactical_limit(reservoir->tactical_limit_min.get(),
                                                  reservoir->tactical_limit_min_flag.get(), i, s, &tactical)
                                 : tactical_limit(reservoir->tactical_limit_max.get(),
                                                  reservoir->tactical_limit_max_flag.get(), i, s, &tactical);
      // A free penalty would leave the row without effect, so a tactical cost of 0 makes none.
      if (tc > 0.0 && flagged) {
        activation_row(lp, lp_row::kReservePlantTacticalActivation, lp_col::kReservePlantTacticalActivationPenalty,
                       step, tactical, tc, deliveries, coupled);
      }
      // Advanced last, because frac above needs the hours before this step. The loop also ends at
      // the horizon, even when T reaches further.
      accumulated += h;
    }
  }
}
