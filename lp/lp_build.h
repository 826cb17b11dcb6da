// The builder interface: what an LP builder of an object type uses to add
// its columns, rows and coefficients to the program of an iteration.
//
//   LpBuilder lp(system);
//   const int v = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
//   lp.set_bounds(v, 0.0, max_volume);
//   lp.add_element(lp.find_or_add(lp_row::kReservoirStorage, t, s, r), v, 1.0);
//
// Kinds are the named constants of lp/lp_kind_names.h. Each carries the
// length of its index tuple in its type, so a call with too many or too few
// index values does not compile. The calls go through the system's index
// registry (every column and row an add form creates is recorded in the LP
// catalogue) and its matrix store, whose range checks throw
// TarqCoreException for a number the registry answered with -1 or -4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "core/values/not_given.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_kind_names.h"

class tarq_sys;
class LpMatrix;
class TimeSeries;

// Bounds of this size are infinite for the solver.
inline constexpr double kLpInfinity = 1e20;
// A query position that matches any index value.
inline constexpr int kLpAny = kLpWildcard;
// The direction index of kinds with an "up down" position: 1 up, maximum or
// above; 0 down, minimum or below.
inline constexpr int kLpUp = 1;
inline constexpr int kLpDown = 0;

// The result of a wildcard query: per matching tuple, its column or row
// number and the index values found at the wildcard positions, in ascending
// tuple order. A view into the registry's buffer: valid until the next query.
class LpQueryView {
 public:
  struct Record {
    int number;
    std::span<const std::int32_t> values;  // one per wildcard, in pattern order
  };

  explicit LpQueryView(const std::int32_t* result) : result_(result) {}

  int count() const { return result_[-2]; }
  int wildcards() const { return result_[-1]; }
  bool empty() const { return count() == 0; }
  Record operator[](int i) const {
    const std::int32_t* record = result_ + static_cast<std::ptrdiff_t>(i) * (wildcards() + 1);
    return {record[0], {record + 1, static_cast<std::size_t>(wildcards())}};
  }

  class iterator {
   public:
    iterator(const LpQueryView* view, int i) : view_(view), i_(i) {}
    Record operator*() const { return (*view_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const iterator& other) const { return i_ == other.i_; }

   private:
    const LpQueryView* view_;
    int i_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, count()}; }

 private:
  const std::int32_t* result_;
};

// The costs of a pair of penalty columns and the row they balance.
struct LpPenalty {
  int row;           // the row both columns enter
  double cost_up;    // cost of the up column (direction index 1)
  double cost_down;  // cost of the down column (direction index 0)
  double upper = kLpInfinity;  // upper bound of both columns
};

// The two columns of a penalty pair.
struct LpPenaltyPair {
  int up;
  int down;
};

namespace lp_build_detail {

template <int N, typename... Values>
constexpr void check_tuple() {
  static_assert(sizeof...(Values) == N, "the index tuple does not have the kind's length");
  static_assert((std::is_integral_v<Values> && ...), "LP index values are integers");
}

template <typename... Values>
std::array<int, sizeof...(Values)> tuple(Values... values) {
  return {static_cast<int>(values)...};
}

}  // namespace lp_build_detail

class LpBuilder {
 public:
  // Throws TarqCoreException when the system has no index registry or no
  // matrix store yet (the run driver sizes the store before any builder).
  explicit LpBuilder(tarq_sys& system);

  tarq_sys& system() const { return system_; }
  LpMatrix& matrix() const { return matrix_; }

  // ---- Columns and rows by kind and index tuple ----
  // find: the number, or -1. add: the number of a new entry, or -4 when the
  // tuple exists. find_or_add: the existing number, else a new one.
  template <int N, typename... Values>
  int find(LpColumnKind<N> kind, Values... values) const {
    lp_build_detail::check_tuple<N, Values...>();
    return find_entry(true, kind.number, lp_build_detail::tuple(values...));
  }
  template <int N, typename... Values>
  int find(LpRowKind<N> kind, Values... values) const {
    lp_build_detail::check_tuple<N, Values...>();
    return find_entry(false, kind.number, lp_build_detail::tuple(values...));
  }
  template <int N, typename... Values>
  int add(LpColumnKind<N> kind, Values... values) {
    lp_build_detail::check_tuple<N, Values...>();
    return add_entry(true, kind.number, lp_build_detail::tuple(values...), true);
  }
  template <int N, typename... Values>
  int add(LpRowKind<N> kind, Values... values) {
    lp_build_detail::check_tuple<N, Values...>();
    return add_entry(false, kind.number, lp_build_detail::tuple(values...), true);
  }
  template <int N, typename... Values>
  int find_or_add(LpColumnKind<N> kind, Values... values) {
    lp_build_detail::check_tuple<N, Values...>();
    return add_entry(true, kind.number, lp_build_detail::tuple(values...), false);
  }
  template <int N, typename... Values>
  int find_or_add(LpRowKind<N> kind, Values... values) {
    lp_build_detail::check_tuple<N, Values...>();
    return add_entry(false, kind.number, lp_build_detail::tuple(values...), false);
  }
  // A pattern of the kind's length; kLpAny matches any value.
  template <int N, typename... Values>
  LpQueryView query(LpColumnKind<N> kind, Values... pattern) const {
    lp_build_detail::check_tuple<N, Values...>();
    return query_entries(true, kind.number, lp_build_detail::tuple(pattern...));
  }
  template <int N, typename... Values>
  LpQueryView query(LpRowKind<N> kind, Values... pattern) const {
    lp_build_detail::check_tuple<N, Values...>();
    return query_entries(false, kind.number, lp_build_detail::tuple(pattern...));
  }

  // ---- Coefficients ----
  // add_element appends (a second coefficient of one cell is kept beside the
  // first); set_element replaces the newest coefficient of the cell.
  void add_element(int row, int column, double value);
  void set_element(int row, int column, double value);
  double find_element(int row, int column) const;  // 0 when there is none
  int find_element_id(int row, int column) const;  // -1 when there is none
  // Adds delta to coefficient number `element` (add_to_element is the same).
  void change_element(int element, double delta);
  void add_to_element(int element, double delta) { change_element(element, delta); }

  // ---- Columns ----
  // Both bounds; a lower bound above the upper one is refused before either
  // is stored.
  void set_bounds(int column, double lower, double upper);
  void set_lb(int column, double value);
  void set_ub(int column, double value);
  double get_lb(int column) const;
  double get_ub(int column) const;
  void set_cost(int column, double value);
  void add_to_cost(int column, double value);
  double get_cost(int column) const;
  // Cost, upper and lower bound at once, as the matrix store's set_column.
  void set_column(int column, double cost, double upper, double lower);
  void set_binary(int column);
  void set_ref_value(int column, double value);
  double get_ref_value(int column) const;

  // ---- Rows ----
  void set_sense(int row, char sense);  // 'L', 'G' or 'E'
  void set_rhs(int row, double value);
  void add_to_rhs(int row, double value);
  double get_rhs(int row) const;
  void set_range(int row, double value);
  // Marks a row that is left without coefficients on purpose, so that the
  // program check (lp_check) accepts it.
  void allow_empty_row(int row);

  // ---- Helpers every builder repeats ----
  // Two columns of `kind` at (prefix..., 1) and (prefix..., 0): the up
  // column enters the row with -1, the down column with +1; bounds
  // [0, penalty.upper], costs cost_up and cost_down. The kind's last index
  // is the direction, so the prefix holds one value less than the kind.
  template <int N, typename... Values>
  LpPenaltyPair add_penalty_pair(LpColumnKind<N> kind, const LpPenalty& penalty, Values... prefix) {
    lp_build_detail::check_tuple<N - 1, Values...>();
    const int up = find_or_add(kind, prefix..., kLpUp);
    const int down = find_or_add(kind, prefix..., kLpDown);
    penalty_columns({up, down}, penalty);
    return {up, down};
  }

  // The run's time axis: step count, hours of step t, and a flow (m3/s),
  // volume (Mm3), power (MW) or energy (MWh) over step t. A step outside the
  // axis throws TarqCoreException.
  int step_count() const;
  double step_hours(int t) const;
  double flow_to_volume(int t, double flow) const;
  double volume_to_flow(int t, double volume) const;
  double power_to_energy(int t, double power) const;
  double energy_to_power(int t, double energy) const;

 private:
  int find_entry(bool is_column, int kind, std::span<const int> tuple) const;
  int add_entry(bool is_column, int kind, std::span<const int> tuple, bool only_new);
  LpQueryView query_entries(bool is_column, int kind, std::span<const int> pattern) const;
  void penalty_columns(LpPenaltyPair pair, const LpPenalty& penalty);
  int step_length(int t) const;

  tarq_sys& system_;
  LpMatrix& matrix_;
};

// ---- Series values ----
// The value of a series at step t of scenario s when it is given: the series
// exists and holds a point t, the flag series (when there is one) is on at
// (t, s), and the value is not the "not given" 1e40. Else nothing.
std::optional<double> lp_given_value(const TimeSeries* series, int t, int s, const TimeSeries* flags = nullptr);
// The same with a value for "not given".
double lp_value_or(const TimeSeries* series, int t, int s, double fallback, const TimeSeries* flags = nullptr);
