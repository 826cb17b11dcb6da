// The system object's LP index registry: the procedural forms every LP
// builder calls, over the registry, the matrix store and the catalogue.
#include <algorithm>

#include "core/lp_catalogue.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "lp/multi_object_restriction_rows.h"

namespace {

// A null system and a system without a registry end in the same exception here, so the functions
// below can use the returned reference unchecked.
const LpIndexRegistry& registry_of(const tarq_sys* system) {
  if (system == nullptr || system->lp_index == nullptr) {
    throw TarqCoreException("The LP index registry of the system does not exist.");
  }
  return *system->lp_index;
}

// Reuses the check of the const overload. Casting the const away is well defined because
// lp_index_init makes the registry as a non-const object.
LpIndexRegistry& registry_of(tarq_sys* system) {
  return const_cast<LpIndexRegistry&>(registry_of(static_cast<const tarq_sys*>(system)));
}

const char* kind_word(bool is_column) { return is_column ? "variable" : "row"; }

// Packs the values that are not -2 to the front of out, keeping their order: -6, 0, -2, 3 followed
// by -2s becomes -6, 0, 3. A -2 in the middle is skipped and does not end the pattern, unlike in
// the variadic forms. The span points into out, which must outlive it.
std::span<const int> pattern_of(const int pattern[10], int (&out)[kLpMaxTupleLength]) {
  int n = 0;
  for (int i = 0; i < kLpMaxTupleLength; ++i) {
    if (pattern[i] != kLpTupleEnd) out[n++] = pattern[i];
  }
  return {out, static_cast<std::size_t>(n)};
}

// Without a time resolution the horizon has 0 steps, so the balance row functions find no step
// from 0 on inside it.
int time_steps(const tarq_sys* system) {
  return system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
}

}  // namespace

// The first -2 ends the tuple and whatever follows it is ignored. The span views the caller's
// values without copying them, and a leading -2 gives an empty tuple.
std::span<const int> lp_index_detail::until_end_mark(std::span<const int> values, bool is_column, int kind) {
  const auto end = std::find(values.begin(), values.end(), kLpTupleEnd);
  if (end == values.end()) {
    throw TarqCoreException("Index values of LP {:s} kind {:d} are not ended by -2.", kind_word(is_column), kind);
  }
  return values.first(static_cast<std::size_t>(end - values.begin()));
}

// An existing registry is destroyed and replaced, so references and query results taken from it
// become invalid.
void lp_index_init(tarq_sys* system) {
  system->lp_index = std::make_unique<LpIndexRegistry>();
  TARQ_multi_object_reset_row_counts(system);
}

void lp_index_clear(tarq_sys* system) {
  if (system->lp_index == nullptr) return;
  system->lp_index->clear();
  if (system->lp_matrix != nullptr) lp_matrix_clear_elements(*system->lp_matrix);
  TARQ_multi_object_reset_row_counts(system);
  TARQ_multi_object_clear_rows(system);
}

int lp_index_area_count(const tarq_sys* system) { return registry_of(system).area_count(); }

void lp_index_set_area_count(tarq_sys* system, int n) { registry_of(system).set_area_count(n); }

int lp_index_find(const tarq_sys* system, bool is_column, int kind, std::span<const int> tuple) {
  return registry_of(system).find(is_column, kind, tuple);
}

int lp_index_add(tarq_sys* system, bool is_column, int kind, std::span<const int> tuple, bool only_new) {
  LpIndexRegistry& registry = registry_of(system);
  // Checked before the add, which needs the matrix to create the column or row in.
  if (system->lp_matrix == nullptr) {
    throw TarqCoreException("No LP matrix exists yet to add LP {:s} kind {:d} to; build the model first.",
                            kind_word(is_column), kind);
  }
  const int number = registry.add(is_column, kind, tuple, only_new, *system->lp_matrix);
  // The number goes to the catalogue as the registry returned it, which includes -4 when only_new
  // meets an existing tuple.
  system->lp_catalogue.register_entry(is_column, kind, number, tuple);
  return number;
}

const std::int32_t* lp_index_query(tarq_sys* system, bool is_column, int kind, std::span<const int> pattern) {
  return registry_of(system).query(is_column, kind, pattern);
}

int lp_index_find_row_array(const tarq_sys* system, int kind, const int* values) {
  // The length decides how many values are read through the pointer, so the caller's array must
  // hold at least that many. It follows the stored tuples for a kind that accepts several lengths.
  const int n = registry_of(system).tuple_length(false, kind);
  return lp_index_find(system, false, kind, {values, static_cast<std::size_t>(n)});
}

int lp_index_find_var_array(const tarq_sys* system, int kind, const int* values) {
  const int n = registry_of(system).tuple_length(true, kind);
  return lp_index_find(system, true, kind, {values, static_cast<std::size_t>(n)});
}

int lp_index_add_row_array(tarq_sys* system, int kind, const int* values) {
  const int n = registry_of(system).tuple_length(false, kind);
  return lp_index_add(system, false, kind, {values, static_cast<std::size_t>(n)}, true);
}

const std::int32_t* lp_index_query_vars_array(tarq_sys* system, int kind, const int pattern[10]) {
  // Needed only during the call: the result lies in the registry's own query buffer, not in this
  // array.
  int values[kLpMaxTupleLength];
  return lp_index_query(system, true, kind, pattern_of(pattern, values));
}

const std::int32_t* lp_index_query_rows_array(tarq_sys* system, int kind, const int pattern[10]) {
  int values[kLpMaxTupleLength];
  return lp_index_query(system, false, kind, pattern_of(pattern, values));
}

std::vector<int> lp_reservoir_balance_rows(const tarq_sys* system, int reservoir, int t0, int s, int n,
                                           int with_delay_row) {
  const int steps = time_steps(system);
  // A negative n gives an empty result instead of being converted to a huge size.
  std::vector<int> rows(static_cast<std::size_t>(std::max(n, 0)), kLpNotFound);
  for (int j = 0; j < n; ++j) {
    const int t = t0 + j;
    if (t < steps) {
      rows[static_cast<std::size_t>(j)] = lp_index_find_row(system, 0, t, s, reservoir, kLpTupleEnd);
    } else if (with_delay_row != 0) {
      // Looks up the horizon's end and not t, so every position past the horizon gets the same
      // row. With 10 steps, t0 = 8 and n = 4, positions 0 and 1 hold the rows of steps 8 and 9,
      // and positions 2 and 3 both hold the delay row at step 10.
      rows[static_cast<std::size_t>(j)] = lp_index_find_row(system, 5, steps, s, reservoir, kLpTupleEnd);
    }
  }
  return rows;
}

std::vector<int> lp_junction_balance_rows(const tarq_sys* system, int junction, int t0, int s, int n) {
  const int steps = time_steps(system);
  std::vector<int> rows(static_cast<std::size_t>(std::max(n, 0)), kLpNotFound);
  // Stops at the horizon's end; the positions not reached keep the -1 they were filled with.
  for (int j = 0; j < n && t0 + j < steps; ++j) {
    rows[static_cast<std::size_t>(j)] = lp_index_find_row(system, 51, t0 + j, s, junction, kLpTupleEnd);
  }
  return rows;
}
