// The exclusion rows of commitment groups; see commit_group_lp.h.
#include "objects/commitment/commit_group_lp.h"

#include <algorithm>
#include <cstddef>

#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/needle/needle_comb_units.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// The position of a unit in its plant's list of that kind; -1 when it is
// not there.
template <typename Unit>
int position_in(const std::vector<Unit*>& units, const Unit* unit) {
  const auto found = std::find(units.begin(), units.end(), unit);
  return found == units.end() ? -1 : static_cast<int>(found - units.begin());
}

// The LP unit numbers of generator g of the plant: one per needle
// combination of a Pelton generator, else g.
std::vector<int> generator_unit_numbers(const tarq_sys* system, const tarq_plant& plant, const tarq_generator& generator,
                                        int g) {
  // One slot more than the needle combinations, so that even a count of 0 leaves room for a
  // number.
  std::vector<int> numbers(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
  const int n = TARQ_generator_unit_indexes(system, plant.record->index, generator, g, numbers.data());
  if (n <= 0) return {g};
  numbers.resize(static_cast<std::size_t>(n));
  return numbers;
}

void add_column(const tarq_sys* system, int kind, const tarq_plant& plant, int unit, int t, int s,
                std::vector<int>& columns) {
  // A negative lookup result is dropped, so the length of the list counts existing columns, not
  // members.
  const int column = lp_index_find_plant_var(system, kind, &plant, unit, t, s);
  if (column >= 0) columns.push_back(column);
}

bool has_members(const tarq_commit_group& group) { return !group.generators.empty() || !group.pumps.empty(); }

bool exclusion_off(const tarq_commit_group& group, int t, int s) {
  // A group without the flag reads as 0.0, which leaves the exclusion on.
  return lp_value_or(group.deactivate_exclusion_flag.get(), t, s, 0.0) > 0.0;
}

}  // namespace

// The order is fixed, generators before pumps, because a column's place in this list becomes part
// of its row's key in commit_group_exclusion_rows.
std::vector<int> commit_group_on_off_columns(const tarq_sys* system, const tarq_commit_group& group, int t, int s) {
  std::vector<int> columns;
  for (const tarq_generator* generator : group.generators) {
    const tarq_plant* plant = generator->plant;
    // A missing plant and a generator its plant doesn't list both give -1 and are skipped alike.
    const int g = plant != nullptr ? position_in(plant->generators, generator) : -1;
    if (g < 0) continue;
    for (const int unit : generator_unit_numbers(system, *plant, *generator, g)) {
      add_column(system, lp_col::kGenOnOff.number, *plant, unit, t, s, columns);
    }
  }
  for (const tarq_pump* pump : group.pumps) {
    const tarq_plant* plant = pump->plant;
    const int k = plant != nullptr ? position_in(plant->pumps, pump) : -1;
    if (k >= 0) add_column(system, lp_col::kPumpOnOff.number, *plant, k, t, s, columns);
  }
  return columns;
}

void commit_group_exclusion_rows(tarq_sys* system, const tarq_commit_group& group, int t, int s) {
  const tarq_commit_group* partner = group.linked_group;
  // Both flags are tested from either side, so one raised flag drops the rows of both groups and
  // not just one direction.
  if (partner == nullptr || exclusion_off(group, t, s) || exclusion_off(*partner, t, s)) return;
  const std::vector<int> own = commit_group_on_off_columns(system, group, t, s);
  const std::vector<int> other = commit_group_on_off_columns(system, *partner, t, s);
  if (own.empty() || other.empty()) return;
  LpBuilder lp(*system);
  // The partner's column count is the smallest factor that works for on/off values. With three
  // partner columns the row reads 3 x A[i] + B1 + B2 + B3 <= 3: A[i] = 1 leaves 0 for the partner,
  // while A[i] = 0 lets all three run.
  const auto others = static_cast<double>(other.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    // The key is made of step, scenario, group index and column position, so rows of the two
    // partners stay apart through their group index.
    const int row = lp.find_or_add(lp_row::kCommitGroupExclude, t, s, group.index, static_cast<int>(i));
    lp.set_sense(row, 'L');
    lp.set_rhs(row, others);
    lp.add_element(row, own[i], others);
    for (const int column : other) lp.add_element(row, column, 1.0);
  }
}

void TARQ_commit_groups_build_lp(tarq_sys* system, int s) {
  const int steps = LpBuilder(*system).step_count();
  for (const auto& group : system->commit_groups) {
    // Testing the members here saves the walk over the steps; an empty side would give no columns
    // and so no rows anyway.
    if (!has_members(*group) || group->linked_group == nullptr || !has_members(*group->linked_group)) continue;
    for (int t = 0; t < steps; ++t) commit_group_exclusion_rows(system, *group, t, s);
  }
}

// Fits the builder to the signature of the construction pass. The result is 0 whether or not rows
// were added.
int commit_groups_build_lp_call(const LpBuildCall& call) {
  TARQ_commit_groups_build_lp(call.system, call.scenario);
  return 0;
}
