/*
 * Splits the listed units by state into fixed and free, then writes the fixed set alone and its
 * union with each non-empty subset of the free units, all at needle index 0.
 * TARQ_expand_needle_comb_combinations then works from those first rows. The table is sized
 * beforehand with the needle choices counted in, and a unique_ptr owns it until the end, so an
 * exception on the way frees it.
 */
#include "objects/commitment/unit_combination_enumeration.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/tarq_core_exception.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/needle/needle_comb_choice.h"

namespace {

constexpr int kFixedState = 1;

// Calls `visit` with every subset of {0..n-1} of size k in lexicographic
// order.
template <typename Visit>
void for_each_subset(int n, int k, Visit visit) {
  // Needs k <= n; k = 0 visits the empty subset once.
  std::vector<int> chosen(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) chosen[i] = i;
  for (;;) {
    visit(chosen);
    // Looks for the last position that can still grow. With n = 4 and k = 2, {0, 3} has its last
    // entry at the maximum 3, so position 0 moves to 1 and the rest restarts behind it, giving {1,
    // 2}.
    int i = k - 1;
    while (i >= 0 && chosen[i] == n - k + i) --i;
    if (i < 0) return;
    ++chosen[i];
    for (int j = i + 1; j < k; ++j) chosen[j] = chosen[j - 1] + 1;
  }
}

}  // namespace

UnitCombinationTable* TARQ_enumerate_unit_combinations(int n, const int* units, const int* states,
                                                       const int* needle_counts) {
  if (n <= 0) return nullptr;
  if (n > kCombinationUnits) {
    throw TarqCoreException("A unit combination holds at most {:d} units, not {:d}", kCombinationUnits, n);
  }
  for (int i = 0; i < n; ++i) {
    if (units[i] < 1 || units[i] > kCombinationUnits) {
      throw TarqCoreException("Unit number {:d} cannot take part in a unit combination", units[i]);
    }
  }
  std::vector<int> fixed_units;
  std::vector<int> free_units;
  for (int i = 0; i < n; ++i) (states[units[i] - 1] == kFixedState ? fixed_units : free_units).push_back(units[i]);

  // A free unit is off or in one of its needle combinations, hence the + 1: free units with counts
  // 3 and 1 give 4 * 2 = 8, less the all-off case, 7.
  long long size = 1;
  for (int unit : free_units) size *= needle_counts[unit - 1] + 1;
  for (int unit : fixed_units) size *= needle_counts[unit - 1];
  if (fixed_units.empty()) --size;

  auto table = std::make_unique<UnitCombinationTable>(static_cast<int>(std::max(size, 0LL)), 0);
  int made = 0;
  const auto put = [&](std::vector<int> members) {
    std::sort(members.begin(), members.end());
    const auto slot = static_cast<std::size_t>(made);
    // Rows made by the constructor are filled first; the vector grows only when they run out, and
    // the count is raised afterwards to match.
    if (slot >= table->combinations.size()) table->combinations.push_back(TARQ_new_unit_combination());
    std::vector<int> needles(members.size(), 0);
    TARQ_set_unit_combination(table->combinations[slot], static_cast<int>(members.size()), members.data(),
                              needles.data());
    ++made;
  };
  if (!fixed_units.empty()) put(fixed_units);
  const int free_count = static_cast<int>(free_units.size());
  for (int k = 1; k <= free_count; ++k) {
    for_each_subset(free_count, k, [&](const std::vector<int>& chosen) {
      std::vector<int> members = fixed_units;
      for (int i : chosen) members.push_back(free_units[i]);
      put(members);
    });
  }
  table->combination_count = std::max(table->combination_count, made);

  // Fixed units keep needle combination 0. The caller's arrays hold the
  // plant's generators only: read the listed units' entries alone.
  std::vector<int> counts(kCombinationUnits, 1);
  std::vector<int> fixed(kCombinationUnits, 0);
  for (int i = 0; i < n; ++i) counts[units[i] - 1] = needle_counts[units[i] - 1];
  for (int unit : fixed_units) fixed[unit - 1] = 1;
  TARQ_expand_needle_comb_combinations(*table, made, counts.data(), fixed.data());
  return table.release();
}
