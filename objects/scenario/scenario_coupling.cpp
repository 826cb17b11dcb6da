// The coupling of the scenarios of a stochastic run; see scenario_coupling.h.
#include "objects/scenario/scenario_coupling.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/scenario.h"

namespace {

// Scenario numbers beyond this are no scenarios (and no integers to take).
constexpr double kLargestScenarioNumber = 1e9;

// Where a kind's tuples hold their time step and scenario (the first such
// position; -1 when there is none).
struct KindShape {
  int kind = 0;
  int length = 0;
  int time = -1;
  int scenario = -1;
};

KindShape shape_of(const LpIndexRegistry& registry, bool is_column, int kind) {
  KindShape shape{kind, registry.tuple_length(is_column, kind)};
  const std::span<const std::int32_t> types = lp_kind_dimension_types(registry.kind(is_column, kind), shape.length);
  for (int i = 0; i < static_cast<int>(types.size()); ++i) {
    if (types[static_cast<std::size_t>(i)] == kDimTimeStep && shape.time < 0) shape.time = i;
    if (types[static_cast<std::size_t>(i)] == kDimScenario && shape.scenario < 0) shape.scenario = i;
  }
  return shape;
}

// The kinds that hold tuples, in kind order.
std::vector<KindShape> stored_kinds(const LpIndexRegistry& registry, bool is_column) {
  const int count = is_column ? kLpColumnKindCount : kLpRowKindCount;
  std::vector<KindShape> kinds;
  for (int kind = 0; kind < count; ++kind) {
    if (registry.node_shape(is_column, kind, {}).second == 0) continue;
    kinds.push_back(shape_of(registry, is_column, kind));
  }
  return kinds;
}

// The entries of a kind at step t and scenario s (a position the kind does
// not have is not part of the pattern), every other position a wildcard.
LpQueryView query_at(tarq_sys& system, bool is_column, const KindShape& shape, int t, int s) {
  std::array<int, kLpMaxTupleLength> pattern{};
  pattern.fill(kLpWildcard);
  if (shape.time >= 0) pattern[static_cast<std::size_t>(shape.time)] = t;
  if (shape.scenario >= 0) pattern[static_cast<std::size_t>(shape.scenario)] = s;
  return LpQueryView(
      lp_index_query(&system, is_column, shape.kind, {pattern.data(), static_cast<std::size_t>(shape.length)}));
}

std::vector<int> numbers_of(const LpQueryView& view) {
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(view.count()));
  for (const LpQueryView::Record record : view) numbers.push_back(record.number);
  return numbers;
}

// A series value at step t of a row; a step beyond the series' points reads
// its last point. Null or empty series give nothing.
std::optional<double> value_at(const TimeSeries* series, int t, int row) {
  if (series == nullptr || series->point_count() == 0) return std::nullopt;
  return series->get_value(std::min(t, series->point_count() - 1), row);
}

// A series value as a 1-based scenario number, 0 for a value that is none.
int scenario_number(std::optional<double> value) {
  if (!value || !(*value > -kLargestScenarioNumber && *value < kLargestScenarioNumber)) return 0;
  return static_cast<int>(*value);
}

// The 0-based scenario whose decisions scenario j shares at step t.
int common_scenario_of(const tarq_scenario& scenario, int t) {
  const int f = scenario_number(value_at(scenario.common_scenario.get(), t, 0));
  return f > 0 ? f - 1 : 0;
}

int scenario_count(const tarq_sys& system) { return static_cast<int>(system.scenarios.size()); }

int step_count(const tarq_sys& system) {
  return system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
}

const tarq_scenario& scenario_at(const tarq_sys& system, int j) {
  return *system.scenarios[static_cast<std::size_t>(j)];
}

// The rows "column of c - the same column of j = 0" of one kind at step t.
void tie_kind(LpBuilder& lp, const KindShape& shape, int t, int j, int c) {
  tarq_sys& system = lp.system();
  const std::vector<int> own = numbers_of(query_at(system, true, shape, t, j));
  std::vector<int> rows;
  rows.reserve(own.size());
  for (std::size_t q = 0; q < own.size(); ++q) {
    const int row = lp.find_or_add(lp_row::kNonAnticipativity, t, j, shape.kind, static_cast<int>(q));
    lp.add_element(row, own[q], -1.0);
    lp.set_rhs(row, 0.0);
    lp.set_sense(row, 'E');
    rows.push_back(row);
  }
  const std::vector<int> common = numbers_of(query_at(system, true, shape, t, c));
  if (common.size() != own.size()) {
    throw TarqCoreException("Number of variables in scenario {:d} is not the same as in the reference scenario {:d}",
                            j + 1, c + 1);
  }
  for (std::size_t q = 0; q < common.size(); ++q) lp.add_element(rows[q], common[q], 1.0);
}

void nonanticipativity_rows(LpBuilder& lp, const std::vector<KindShape>& kinds) {
  const tarq_sys& system = lp.system();
  for (int t = 0; t < step_count(system); ++t) {
    for (int j = 0; j < scenario_count(system); ++j) {
      const int c = common_scenario_of(scenario_at(system, j), t);
      if (c == j) continue;
      for (const KindShape& shape : kinds) {
        // A kind without a scenario position has the same columns in every
        // scenario: there is nothing to tie. Penalty and slack columns are
        // no decisions: they carry what a scenario's own input (its inflow,
        // its prices) makes its rows miss under the shared plan, so tying
        // them would make such a scenario infeasible.
        if (shape.time < 0 || shape.scenario < 0 || lp_column_kind_is_penalty(shape.kind)) continue;
        tie_kind(lp, shape, t, j, c);
      }
    }
  }
}

double probability_of(const tarq_scenario& scenario, int t, int j) {
  return value_at(scenario.probability.get(), t, j).value_or(0.0);
}

// Every cost of scenario j at step t times j's probability at t; kinds
// without a step once, at the last step. A kind without a scenario position
// has columns every scenario shares: their cost is paid whichever scenario
// comes, so it stays as it is (weighting it once per scenario would multiply
// it by every scenario's probability).
void weight_costs(LpBuilder& lp, const std::vector<KindShape>& kinds) {
  tarq_sys& system = lp.system();
  const int last = step_count(system) - 1;
  for (int t = 0; t <= last; ++t) {
    for (int j = 0; j < scenario_count(system); ++j) {
      const double p = probability_of(scenario_at(system, j), t, j);
      for (const KindShape& shape : kinds) {
        if (shape.scenario < 0) continue;
        if (shape.time < 0 && t != last) continue;
        for (const LpQueryView::Record column : query_at(system, true, shape, t, j)) {
          lp.set_cost(column.number, lp.get_cost(column.number) * p);
        }
      }
    }
  }
}

// Ties the sale columns of scenarios s and c at one market tuple, and when
// both exist their buy columns too.
template <int N, int R, typename... Tail>
bool tie_trade(LpBuilder& lp, LpColumnKind<N> column, LpRowKind<R> row, int t, int s, int c, Tail... tail) {
  const int own = lp.find(column, t, s, tail...);
  const int common = lp.find(column, t, c, tail...);
  if (own < 0 || common < 0) return false;
  const int tie = lp.find_or_add(row, t, s, tail...);
  lp.set_sense(tie, 'E');
  lp.set_rhs(tie, 0.0);
  lp.add_element(tie, common, 1.0);
  lp.add_element(tie, own, -1.0);
  return true;
}

void tie_market(LpBuilder& lp, const TARQ_MULTI_MARKET& market, int m, int t, int s, int c) {
  if (TARQ_market_kind(market).kind == kEnergyMarket) {
    const int b = market.busbar != nullptr ? market.busbar->index : market.prod_area - 1;
    if (tie_trade(lp, lp_col::kSale, lp_row::kMarketNonAnticipativitySale, t, s, c, b, m)) {
      tie_trade(lp, lp_col::kBuy, lp_row::kMarketNonAnticipativityBuy, t, s, c, b, m);
    }
    return;
  }
  // A reserve market trades in its reserve group's columns: without a group
  // (model testing reports it) it has none.
  if (market.reserve_group == nullptr || market.reserve_type < 0) return;
  const int k = market.reserve_type;
  const int g = market.reserve_group->group_id;
  if (tie_trade(lp, lp_col::kReserveSale, lp_row::kReserveMarketNonAnticipativitySale, t, s, c, k, g, m)) {
    tie_trade(lp, lp_col::kReserveBuy, lp_row::kReserveMarketNonAnticipativityBuy, t, s, c, k, g, m);
  }
}

// Moves every coefficient of `row` on a column of an earlier step than t to
// the same column of scenario h, where h has one.
void redirect_row(LpBuilder& lp, const std::vector<std::optional<KindShape>>& column_shapes, int row, int t, int h) {
  tarq_sys& system = lp.system();
  LpMatrix& matrix = lp.matrix();
  std::vector<int> elements;
  for (int e = matrix.first_row_elements[static_cast<std::size_t>(row)]; e >= 0;
       e = matrix.next_in_row[static_cast<std::size_t>(e)]) {
    elements.push_back(e);
  }
  std::array<int, kLpMaxTupleLength> tuple{};
  for (const int e : elements) {
    const int column = matrix.element_columns[static_cast<std::size_t>(e)];
    const LpEntryInfo* entry = system.lp_catalogue.recorded(true, column);
    if (entry == nullptr) continue;
    const std::optional<KindShape>& shape = column_shapes[static_cast<std::size_t>(entry->kind)];
    if (!shape || shape->time < 0 || shape->scenario < 0) continue;
    const std::span<const std::int32_t> indices = system.lp_catalogue.indices(*entry);
    if (static_cast<int>(indices.size()) != shape->length || indices[static_cast<std::size_t>(shape->time)] >= t) {
      continue;
    }
    std::copy(indices.begin(), indices.end(), tuple.begin());
    tuple[static_cast<std::size_t>(shape->scenario)] = h;
    const int other = lp_index_find(&system, true, entry->kind, {tuple.data(), indices.size()});
    if (other < 0) continue;
    const double a = matrix.element_values[static_cast<std::size_t>(e)];
    lp.change_element(e, -a);
    lp.add_element(row, other, a);
  }
}

// The 0-based scenario whose history scenario j takes at step t, or -1.
int history_scenario_of(const tarq_scenario& scenario, int t, int j, int scenarios) {
  const int f = scenario_number(value_at(scenario.common_history.get(), t, j));
  if (f == 0 || f == j + 1 || f < 1 || f > scenarios) return -1;
  return f - 1;
}

}  // namespace

void TARQ_add_nonanticipativity(tarq_sys* system) {
  if (step_count(*system) <= 0) return;
  LpBuilder lp(*system);
  const std::vector<KindShape> kinds = stored_kinds(*system->lp_index, true);
  nonanticipativity_rows(lp, kinds);
  if (scenario_count(*system) > 1) weight_costs(lp, kinds);
}

void TARQ_add_market_nonanticipativity(tarq_sys* system) {
  LpBuilder lp(*system);
  const int scenarios = scenario_count(*system);
  for (std::size_t m = 0; m < system->markets.size(); ++m) {
    const TARQ_MULTI_MARKET& market = *system->markets[m];
    if (market.common_scenario == nullptr) continue;
    for (int t = 0; t < step_count(*system); ++t) {
      for (int s = 0; s < scenarios; ++s) {
        const int f = scenario_number(value_at(market.common_scenario.get(), t, s));
        if (f == 0 || f - 1 == s || f < 1 || f > scenarios) continue;
        tie_market(lp, market, static_cast<int>(m), t, s, f - 1);
      }
    }
  }
}

void TARQ_apply_common_history(tarq_sys* system) {
  LpBuilder lp(*system);
  const LpIndexRegistry& registry = *system->lp_index;
  std::vector<std::optional<KindShape>> column_shapes(kLpColumnKindCount);
  for (const KindShape& shape : stored_kinds(registry, true))
    column_shapes[static_cast<std::size_t>(shape.kind)] = shape;
  std::vector<KindShape> row_kinds = stored_kinds(registry, false);
  std::erase_if(row_kinds, [](const KindShape& shape) { return shape.time < 0 || shape.scenario < 0; });
  const int scenarios = scenario_count(*system);
  for (int t = 1; t < step_count(*system); ++t) {
    for (int j = 0; j < scenarios; ++j) {
      const int h = history_scenario_of(scenario_at(*system, j), t, j, scenarios);
      if (h < 0) continue;
      for (const KindShape& shape : row_kinds) {
        for (const int row : numbers_of(query_at(*system, false, shape, t, j)))
          redirect_row(lp, column_shapes, row, t, h);
      }
    }
  }
}

void TARQ_add_common_decisions(tarq_sys* system) {
  LpBuilder lp(*system);
  const LpIndexRegistry& registry = *system->lp_index;
  const int last = std::min(system->common_decision_period, step_count(*system) - 1);
  std::array<int, kLpMaxTupleLength> tuple{};
  for (int t = 0; t <= last; ++t) {
    for (const int kind : {lp_col::kGeneratorProduction.number, lp_col::kPumpProduction.number}) {
      if (registry.node_shape(true, kind, {}).second == 0) continue;
      const KindShape shape = shape_of(registry, true, kind);
      for (const int r : numbers_of(query_at(*system, true, shape, t, 0))) {
        const LpEntryInfo* entry = system->lp_catalogue.recorded(true, r);
        if (entry == nullptr) continue;
        const std::span<const std::int32_t> indices = system->lp_catalogue.indices(*entry);
        std::copy(indices.begin(), indices.end(), tuple.begin());
        for (int i = 1; i < scenario_count(*system); ++i) {
          tuple[static_cast<std::size_t>(shape.scenario)] = i;
          const int o = lp_index_find(system, true, kind, {tuple.data(), indices.size()});
          if (o < 0) {
            std::fputs("common var not found\n", stdout);
            continue;
          }
          const int row = lp.find_or_add(lp_row::kCommonDecision, t, 0, i, o);
          lp.set_sense(row, 'E');
          lp.add_element(row, r, 1.0);
          lp.add_element(row, o, -1.0);
          lp.set_rhs(row, lp.get_ref_value(o) - lp.get_ref_value(r));
        }
      }
    }
  }
}

bool TARQ_scenario_shares_decisions(const tarq_sys& system, int j, int t) {
  if (scenario_count(system) < 2 || j < 0 || j >= scenario_count(system)) return false;
  if (common_scenario_of(scenario_at(system, j), t) != j) return true;
  return system.common_decision_active && j > 0 && t >= 0 && t <= system.common_decision_period;
}

std::vector<int> TARQ_scenarios_sharing_step(const tarq_sys& system, int j, int t) {
  const int scenarios = scenario_count(system);
  if (j < 0 || j >= scenarios) return {};
  // Each scenario's root through its chain of common scenarios at t.
  std::vector<int> root(static_cast<std::size_t>(scenarios));
  for (int k = 0; k < scenarios; ++k) root[static_cast<std::size_t>(k)] = k;
  const auto find = [&](int k) {
    while (root[static_cast<std::size_t>(k)] != k) k = root[static_cast<std::size_t>(k)];
    return k;
  };
  for (int k = 0; k < scenarios; ++k) {
    const int c = common_scenario_of(scenario_at(system, k), t);
    if (c < 0 || c >= scenarios || c == k) continue;
    const int a = find(k);
    const int b = find(c);
    if (a != b) root[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }
  std::vector<int> group;
  const int own = find(j);
  for (int k = 0; k < scenarios; ++k) {
    if (find(k) == own) group.push_back(k);
  }
  return group;
}

int TARQ_scenario_coupling_call(const LpBuildCall& call) {
  TARQ_add_nonanticipativity(call.system);
  TARQ_add_market_nonanticipativity(call.system);
  TARQ_apply_common_history(call.system);
  return 0;
}

int TARQ_common_decisions_call(const LpBuildCall& call) {
  TARQ_add_common_decisions(call.system);
  return 0;
}
