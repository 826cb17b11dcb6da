// The builder interface over the system's index registry and matrix store.
#include "lp/lp_build.h"

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_matrix.h"

namespace {

// Called from the constructor's initialiser list, so a builder cannot come into being without both
// stores. The check is made once and the reference is then kept, so the matrix store has to
// outlive the builder and must not be replaced while one is in use.
LpMatrix& matrix_of(tarq_sys& system) {
  if (system.lp_index == nullptr || system.lp_matrix == nullptr) {
    throw TarqCoreException("LP builders need the system's index registry and a sized matrix store.");
  }
  return *system.lp_matrix;
}

}  // namespace

LpBuilder::LpBuilder(tarq_sys& system) : system_(system), matrix_(matrix_of(system)) {}

// The templates in the header have already checked the tuple's length against the kind at compile
// time; from here on the kind is a plain number and the length travels with the span.
int LpBuilder::find_entry(bool is_column, int kind, std::span<const int> tuple) const {
  return lp_index_find(&system_, is_column, kind, tuple);
}

// only_new separates the two public forms: add passes true and gets -4 for an existing tuple,
// find_or_add passes false and gets the existing number.
int LpBuilder::add_entry(bool is_column, int kind, std::span<const int> tuple, bool only_new) {
  return lp_index_add(&system_, is_column, kind, tuple, only_new);
}

LpQueryView LpBuilder::query_entries(bool is_column, int kind, std::span<const int> pattern) const {
  return LpQueryView(lp_index_query(&system_, is_column, kind, pattern));
}

void LpBuilder::add_element(int row, int column, double value) { matrix_.add_element(row, column, value); }
void LpBuilder::set_element(int row, int column, double value) { matrix_.set_element(row, column, value); }
double LpBuilder::find_element(int row, int column) const { return matrix_.find_element(row, column); }
int LpBuilder::find_element_id(int row, int column) const { return matrix_.find_element_id(row, column); }
void LpBuilder::change_element(int element, double delta) { matrix_.change_element(element, delta); }

void LpBuilder::set_bounds(int column, double lower, double upper) {
  // Both bounds go in one call so that they are judged as a pair. Moving [0, 10] to [20, 30] with
  // set_lb and then set_ub would pass through a lower bound of 20 above an upper bound of 10. The
  // cost is read back and stored unchanged because set_column writes it too; note its order, upper
  // before lower.
  matrix_.set_column(column, matrix_.get_cost(column), upper, lower);
}
void LpBuilder::set_lb(int column, double value) { matrix_.set_lb(column, value); }
void LpBuilder::set_ub(int column, double value) { matrix_.set_ub(column, value); }
double LpBuilder::get_lb(int column) const { return matrix_.get_lb(column); }
double LpBuilder::get_ub(int column) const { return matrix_.get_ub(column); }
void LpBuilder::set_cost(int column, double value) { matrix_.set_cost(column, value); }
void LpBuilder::add_to_cost(int column, double value) { matrix_.add_to_cost(column, value); }
double LpBuilder::get_cost(int column) const { return matrix_.get_cost(column); }
void LpBuilder::set_column(int column, double cost, double upper, double lower) {
  matrix_.set_column(column, cost, upper, lower);
}
void LpBuilder::set_binary(int column) { matrix_.set_var_type(column, 'B'); }
void LpBuilder::set_ref_value(int column, double value) { matrix_.set_ref_value(column, value); }
double LpBuilder::get_ref_value(int column) const { return matrix_.get_ref_value(column); }

void LpBuilder::set_sense(int row, char sense) { matrix_.set_row_sense(row, sense); }
void LpBuilder::set_rhs(int row, double value) { matrix_.set_rhs(row, value); }
void LpBuilder::add_to_rhs(int row, double value) { matrix_.add_to_rhs(row, value); }
double LpBuilder::get_rhs(int row) const { return matrix_.get_rhs(row); }
void LpBuilder::set_range(int row, double value) { matrix_.set_range(row, value); }

void LpBuilder::allow_empty_row(int row) {
  // The number is checked before it is stored, since the list itself would accept any value.
  // Marking a row twice does no harm: the program check just looks up whether the number is
  // present.
  matrix_.check_row_id(row, "allowing an empty row");
  matrix_.empty_rows.push_back(row);
}

// The signs let the pair absorb a deviation in either direction. In an equality row with x and the
// right-hand side 10, the row reads x - up + down = 10, so x = 12 is met by up = 2 and x = 7 by
// down = 3. The coefficients are appended, so a second call for the same pair and row leaves two
// coefficients in each cell.
void LpBuilder::penalty_columns(LpPenaltyPair pair, const LpPenalty& penalty) {
  set_column(pair.up, penalty.cost_up, penalty.upper, 0.0);
  set_column(pair.down, penalty.cost_down, penalty.upper, 0.0);
  add_element(penalty.row, pair.up, -1.0);
  add_element(penalty.row, pair.down, 1.0);
}

// Without a time resolution the axis counts as empty, which makes step_length refuse every t.
int LpBuilder::step_count() const {
  return system_.time_resolution != nullptr ? system_.time_resolution->step_count : 0;
}

int LpBuilder::step_length(int t) const {
  // This test also covers a missing time resolution, because the step count is then 0 and the
  // throw comes before the pointer is used below.
  if (t < 0 || t >= step_count()) {
    throw TarqCoreException("Time step {:d} is outside the run's {:d} steps.", t, step_count());
  }
  return system_.time_resolution->step_lengths[static_cast<std::size_t>(t)];
}

double LpBuilder::step_hours(int t) const { return ::step_hours(system_.time_resolution->time_unit, step_length(t)); }

double LpBuilder::flow_to_volume(int t, double flow) const {
  // Fetched in a statement of its own, so that a bad step or a missing time resolution throws
  // before time_resolution is dereferenced in the next line. The three conversions below keep the
  // same order.
  const int n = step_length(t);
  return ::flow_to_volume(system_.time_resolution->time_unit, n, flow);
}

double LpBuilder::volume_to_flow(int t, double volume) const {
  const int n = step_length(t);
  return ::volume_to_flow(system_.time_resolution->time_unit, n, volume);
}

double LpBuilder::power_to_energy(int t, double power) const {
  const int n = step_length(t);
  return TARQ_power_to_energy(system_.time_resolution->time_unit, n, power);
}

double LpBuilder::energy_to_power(int t, double energy) const {
  const int n = step_length(t);
  return TARQ_energy_to_power(system_.time_resolution->time_unit, n, energy);
}

std::optional<double> lp_given_value(const TimeSeries* series, int t, int s, const TimeSeries* flags) {
  if (series == nullptr || t < 0 || t >= series->point_count()) return std::nullopt;
  // A flag series that ends before t does not switch the value off: with 3 flag points and t = 5
  // the value still counts. Just a flag of exactly 0 drops it.
  if (flags != nullptr && t < flags->point_count() && flags->get_value(t, s) == 0.0) return std::nullopt;
  const double value = series->get_value(t, s);
  if (!is_given(value)) return std::nullopt;
  return value;
}

double lp_value_or(const TimeSeries* series, int t, int s, double fallback, const TimeSeries* flags) {
  return lp_given_value(series, t, s, flags).value_or(fallback);
}
