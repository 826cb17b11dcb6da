// The working record of one scenario's post-processing pass: the solution
// it reads, the scenario and its factor, the run's time axis, and the
// counters that one phase fills and a later phase reports. Every phase of
// TARQ_update_results (results/result_phases.h) takes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/object_record.h"
#include "lp/lp_build.h"

class TimeSeries;
class tarq_sys;

// Scenario probabilities at or below this count as not given.
inline constexpr double kScenarioProbabilityFloor = 1e-12;

// 1 / p for the probability p of scenario s at the last step; 1 when the
// scenario has no probability series or p is at or below 1e-12.
double TARQ_scenario_factor(const tarq_sys& system, int s);

// Counters of the reservoir penalties found while the reservoirs are
// visited and reported after the other reservoir results.
struct ReservoirPenaltyCounts {
  int endpoint = 0;
  int penalty = 0;
  int tactical = 0;
};

// Counters of the ramping penalties the multi-object report finds.
struct RampingPenaltyCounts {
  int plant = 0;
  int reservoir = 0;
  int gate = 0;
};

class ResultPass {
 public:
  // Reads the time axis (no steps without one) and the scenario factor.
  ResultPass(tarq_sys& system, const double* x, const double* pi, int s);

  tarq_sys& system;
  const double* x;   // column values, by column number
  const double* pi;  // row duals, by row number
  const int s;       // scenario, 0-based
  const double w;    // scenario factor (TARQ_scenario_factor)
  const int n;       // time steps of the run
  LpBuilder lp;      // lookups of columns, rows and costs

  int status = 0;  // worst message kind of the pass
  ReservoirPenaltyCounts reservoir_counts;
  RampingPenaltyCounts ramping_counts;
  int load_count = 0;  // load-penalty uses found with the markets

  bool last_scenario() const;
  // Length of step t in the run's time unit, and that unit's code.
  int step_length(int t) const;
  int time_unit() const;
  // The start of step t as "%D/%M %2.2h:%2.2m", the step text of reports.
  std::string step_text(int t) const;

  // The value of a column or the dual of a row; none when it does not exist.
  template <int N, typename... Values>
  std::optional<double> value(LpColumnKind<N> kind, Values... values) const {
    return value_of(lp.find(kind, values...));
  }
  template <int N, typename... Values>
  std::optional<double> dual(LpRowKind<N> kind, Values... values) const {
    const int row = lp.find(kind, values...);
    if (row < 0) return std::nullopt;
    return pi[row];
  }
  // The dual of a row of this scenario, (t, s, rest...), as a value per unit
  // of the scenario's probability: w x the dual. At a step the scenario
  // shares with others (TARQ_scenarios_sharing_step) the coupled program
  // makes their decisions one, so the solver may put the whole marginal
  // value on any one of their rows: every scenario of the group then gets
  // the group's value, the duals of the group's rows summed over the sum of
  // the group's probabilities (those of scenarios with the row). None when
  // the scenario has no such row.
  template <int N, typename... Rest>
  std::optional<double> scenario_dual(LpRowKind<N> kind, int t, Rest... rest) const {
    const std::optional<double> own = dual(kind, t, s, rest...);
    if (!own) return std::nullopt;
    const std::vector<int>& group = sharing_group(t);
    if (group.size() < 2) return w * *own;
    double sum = 0.0;
    double probability = 0.0;
    for (const int k : group) {
      const std::optional<double> other = dual(kind, t, k, rest...);
      if (!other) continue;
      sum += *other;
      probability += scenario_probability(k);
    }
    return sum / probability;
  }
  // Whether this scenario shares step t with another one.
  bool shares_step(int t) const { return sharing_group(t).size() > 1; }
  // The value of a column, 0 when it does not exist.
  template <int N, typename... Values>
  double value_or_zero(LpColumnKind<N> kind, Values... values) const {
    return value(kind, values...).value_or(0.0);
  }
  // cost x value x w of a column, for the penalty costs stored per
  // scenario; none when the column does not exist.
  template <int N, typename... Values>
  std::optional<double> weighted_cost(LpColumnKind<N> kind, Values... values) const {
    const int column = lp.find(kind, values...);
    if (column < 0) return std::nullopt;
    return lp.get_cost(column) * w * x[column];
  }
  // Sum of the values of the columns a query matched.
  double sum(const LpQueryView& columns) const;

  // Combines a message kind into the pass's status and returns it.
  int note(int kind);

 private:
  std::optional<double> value_of(int column) const;
  // The scenarios sharing step t with this one (this one alone when none),
  // worked out once per step and pass.
  const std::vector<int>& sharing_group(int t) const;
  // 1 / TARQ_scenario_factor of scenario k: the probability its values are
  // divided by.
  double scenario_probability(int k) const;

  mutable std::vector<std::vector<int>> sharing_groups_;
};

// Series writes that keep inside the series: a null series, or a point or
// scenario the series does not hold, is left alone.
void TARQ_result_set(TimeSeries* series, int t, int s, double value);
void TARQ_result_add(TimeSeries* series, int t, int s, double value);
template <typename Slot>
void TARQ_result_set(const Slot& series, int t, int s, std::optional<double> value) {
  if (value) TARQ_result_set(series.get(), t, s, *value);
}

// The object of a record of a hydraulic table, by its type.
template <typename T>
T& TARQ_record_object(const ObjectRecord* record) {
  return *static_cast<T*>(record->object);
}

