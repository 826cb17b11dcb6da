/*
 * Adds up cost times column value over the solved program and stores the sums by objective term.
 * One route passes once over the scenario's recorded columns and sorts each into a term by its
 * kind; the other asks the registry for the columns whose index tuple names the scenario. Position
 * k in the term table is also the slot in component_values. Scenario figures are scaled by w once,
 * after summing, while the query and kind totals return unscaled LP figures. The LP sums assign
 * their slots, so a step that adds to the same slots has to run after them.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_kind_names.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"
#include "objects/generator/generator_lp.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "records/groups/multi_object_restriction.h"
#include "records/plant/plant.h"
#include "records/objective.h"
#include "results/accounting/objective_categories.h"
#include "results/accounting/objective_terms.h"

namespace {

constexpr int kNoTerm = -1;
constexpr int kGroupRampingKind = 165;
constexpr int kOverVolumeKind = 12;
constexpr int kRampingClass = 4;

// A gate's spill column holds the change from the spill of the previous
// iteration (its reference value), priced for the whole spill: the program
// leaves the reference's cost out as a constant, the accounting counts it.
bool holds_change_from_reference(int kind) { return kind == lp_col::kGateSpillDischarge.number; }

double accounted_value(const tarq_sys* system, const double* x, int kind, int column) {
  if (!holds_change_from_reference(kind)) return x[column];
  // With a reference of 20 and a column value of -5 the spill accounted for is 15, so the cost is
  // charged on 15 and not on -5.
  return x[column] + system->lp_matrix->get_ref_value(column);
}

// The component of every column kind that an LP sum collects, or -1.
std::array<int, kLpColumnKindCount> lp_sum_components() {
  // Inverts the term table so that the column pass needs one lookup per column: kinds 8 and 193,
  // for instance, both lead to slot 1, "vow_in_transit".
  std::array<int, kLpColumnKindCount> components{};
  components.fill(kNoTerm);
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  for (std::size_t k = 0; k < terms.size(); ++k) {
    if (terms[k].source != ObjectiveSource::kLpSum) continue;
    for (int i = 0; i < terms[k].kind_count; ++i) components[static_cast<std::size_t>(terms[k].kinds[i])] = static_cast<int>(k);
  }
  return components;
}

// A pattern of the kind's stored tuple: the first scenario position set to s,
// the first time-step position to t when t is not -1, any value elsewhere.
std::vector<int> scenario_pattern(const tarq_sys* system, int kind, int s, int t) {
  const LpKindDescriptor* descriptor = lp_kind(true, kind);
  const int length = system->lp_index->tuple_length(true, kind);
  std::vector<int> pattern(static_cast<std::size_t>(length), kLpWildcard);
  const std::span<const std::int32_t> types = lp_kind_dimension_types(*descriptor, length);
  // A type that does not occur gives the end position, which the size checks below turn away, so
  // the tuple then keeps its wildcards. For a tuple of (object, scenario, time step), s = 2 and t
  // = -1 give {-6, 2, -6}, and t = 23 gives {-6, 2, 23}.
  const auto first_of = [&](int type) { return std::find(types.begin(), types.end(), type) - types.begin(); };
  const auto scenario_position = static_cast<std::size_t>(first_of(kDimScenario));
  if (scenario_position < pattern.size()) pattern[scenario_position] = s;
  const auto time_position = static_cast<std::size_t>(first_of(kDimTimeStep));
  if (t != -1 && time_position < pattern.size()) pattern[time_position] = t;
  return pattern;
}

double scenario_query_sum(const ScenarioAccount& account, int kind, int t = -1) {
  // Checked here as well as in the query total, because building the pattern already reads the
  // registry.
  if (account.system->lp_index == nullptr) return 0.0;
  return account.w * TARQ_objective_query_total(account.system, account.x, account.cost, kind,
                                                 scenario_pattern(account.system, kind, account.s, t));
}

// The group ramping penalty: per ramping restriction that entered the LP,
// the penalty columns of its rows, numbered from its first recorded row on.
double group_ramping_penalty(const ScenarioAccount& account) {
  double sum = 0.0;
  for (const auto& restriction : account.system->multi_object_restrictions) {
    if (TARQ_multi_object_kind_class(restriction->kind) != kRampingClass || restriction->rows.empty()) continue;
    // A restriction without intervals, or with a count of 0, still has one row number to look up.
    // With 3 intervals and a first number of 7 the loop asks for 7, 8 and 9.
    const int intervals = restriction->intervals != nullptr ? std::max(restriction->intervals->count(), 1) : 1;
    const int first_number = restriction->rows.front().second;
    for (int j = 0; j < intervals; ++j) {
      const std::array<int, 4> pattern{restriction->kind, kLpWildcard, account.s, first_number + j};
      sum += TARQ_objective_query_total(account.system, account.x, account.cost, kGroupRampingKind, pattern);
    }
  }
  return account.w * sum;
}

}  // namespace

// Takes the plant's discharge fee out of each segment's cost before multiplying by the flow. The
// fee has to be on the same probability-weighted scale as the LP cost, since w is applied to the
// difference: cost 12, fee 2, flow 30 and w = 4 give (12 - 2) x 30 x 4 = 1200. A segment whose
// plant number finds no record keeps its full cost.
double TARQ_objective_discharge_segment_costs(const ScenarioAccount& account) {
  tarq_sys* system = account.system;
  if (system->lp_index == nullptr) return 0.0;
  const int kind = lp_col::kGeneratorDischargeSegment.number;
  const LpQueryView found(lp_index_query(system, true, kind, scenario_pattern(system, kind, account.s, -1)));
  const ObjectRecordTable& plants = system->object_tables.plants;
  double sum = 0.0;
  for (const LpQueryView::Record record : found) {
    if (record.number < 0 || record.values.size() < 2) continue;
    const int t = record.values[0];
    const int p = record.values[1];
    const ObjectRecord* plant = p >= 0 && p < plants.count ? plants.slots[static_cast<std::size_t>(p)] : nullptr;
    const double fee =
        plant != nullptr ? TARQ_plant_discharge_fee_per_flow(system, *static_cast<const tarq_plant*>(plant->object), t,
                                                             account.s)
                         : 0.0;
    sum += (account.cost[record.number] - fee) * account.x[record.number];
  }
  return account.w * sum;
}

std::pair<int, int> TARQ_scenario_columns(const tarq_sys* system, int s) {
  const auto at = static_cast<std::size_t>(s);
  if (system->lp_matrix == nullptr || s < 0 || at >= system->scenario_first_column.size() ||
      at >= system->scenario_end_column.size()) {
    return {0, 0};
  }
  // The smaller of the two counts keeps every column of the range a valid index into column_kinds.
  // With 100 columns, a recorded range of 80 to 130 becomes 80 to 100, and an end before the start
  // gives an empty range.
  const int columns = std::min(system->lp_matrix->columns, static_cast<int>(system->lp_matrix->column_kinds.size()));
  const int first = std::clamp(system->scenario_first_column[at], 0, columns);
  return {first, std::clamp(system->scenario_end_column[at], first, columns)};
}

double TARQ_objective_query_total(tarq_sys* system, const double* x, const double* cost, int kind,
                                  std::span<const int> pattern) {
  if (system->lp_index == nullptr) return 0.0;
  const LpQueryView found(lp_index_query(system, true, kind, pattern));
  double sum = 0.0;
  for (const LpQueryView::Record record : found) {
    if (record.number >= 0) sum += cost[record.number] * x[record.number];
  }
  return sum;
}

double TARQ_objective_kind_total(tarq_sys* system, const double* x, const double* cost, int kind) {
  if (system->lp_index == nullptr) return 0.0;
  const std::vector<int> any(static_cast<std::size_t>(system->lp_index->tuple_length(true, kind)), kLpWildcard);
  return TARQ_objective_query_total(system, x, cost, kind, any);
}

void TARQ_objective_lp_sums(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  // Built on the first call and shared by all later ones, which is possible because the term table
  // is constant.
  static const std::array<int, kLpColumnKindCount> kComponents = lp_sum_components();
  std::array<double, kAccountedCount> sums{};
  const auto [first, end] = TARQ_scenario_columns(account.system, account.s);
  for (int c = first; c < end; ++c) {
    const std::int32_t kind = account.system->lp_matrix->column_kinds[static_cast<std::size_t>(c)];
    // A kind outside the table's range has no slot in the map and must not index it.
    if (kind < 0 || kind >= kLpColumnKindCount) continue;
    const int component = kComponents[static_cast<std::size_t>(kind)];
    if (component != kNoTerm) {
      sums[static_cast<std::size_t>(component)] += account.cost[c] * accounted_value(account.system, account.x, kind, c);
    }
  }
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  for (std::size_t k = 0; k < terms.size(); ++k) {
    // Every LP-sum term is written, also when no column fed it, so a value from an earlier solve
    // does not survive. For p(s) = 0.25, an LP cost of 5 on a value of 10 sums to 50 and is stored
    // as 200.
    if (terms[k].source == ObjectiveSource::kLpSum) objective.component_values[k] = account.w * sums[k];
  }
}

void TARQ_objective_query_sums(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  for (std::size_t k = 0; k < terms.size(); ++k) {
    if (terms[k].source != ObjectiveSource::kQuerySum) continue;
    double sum = 0.0;
    for (int i = 0; i < terms[k].kind_count; ++i) sum += scenario_query_sum(account, terms[k].kinds[i]);
    objective.component_values[k] = sum;
  }
  const int steps = account.system->time_resolution != nullptr ? account.system->time_resolution->step_count : 0;
  // Without steps, steps - 1 would be -1, which the pattern reads as any step; the guard gives 0
  // instead. With 24 steps the query fixes step 23.
  objective.component_values[TARQ_objective_component_index("rsv_spill_vol_end_value")] =
      steps > 0 ? scenario_query_sum(account, kOverVolumeKind, steps - 1) : 0.0;
  objective.component_values[TARQ_objective_component_index("group_ramping_penalty")] =
      group_ramping_penalty(account);
}
