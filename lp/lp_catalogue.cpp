// LpCatalogue: recording, names and solution values of LP columns and rows.
#include "core/lp_catalogue.h"

#include <fmt/core.h>

#include <algorithm>

#include "lp/lp_kinds.h"

// Records the kind and index tuple of a column or row under its number. Negative numbers, the
// registry's answers -1 and -4, are ignored, and a number already recorded keeps its first kind
// and tuple.
void LpCatalogue::register_entry(bool is_var, int kind, int number, std::span<const int> indices) {
  if (number < 0) return;
  LpStoreVector<LpEntryInfo>& slots = is_var ? columns_ : rows_;
  if (static_cast<std::size_t>(number) >= slots.size()) {
    const std::size_t old_size = slots.size();
    // The slack of kGrowth slots lets the following numbers go in without another resize. It has
    // to be at least 1, or the slot for number itself would not exist.
    const std::size_t size = static_cast<std::size_t>(number) + kGrowth;
    // Doubling keeps the growth of a large program to a few moves.
    if (size > slots.capacity()) slots.reserve(std::max(size, 2 * slots.capacity()));
    slots.resize(size);
    // Unused slots get their number here as well; it is not set again when the slot is taken, and
    // store_solution and name rely on it.
    for (std::size_t p = old_size; p < slots.size(); ++p) slots[p].number = static_cast<std::int32_t>(p);
  }
  LpEntryInfo& entry = slots[static_cast<std::size_t>(number)];
  if (entry.used) return;
  LpStoreVector<std::int32_t>& store = is_var ? column_indices_ : row_indices_;
  entry.used = 1;
  entry.is_var = is_var ? 1 : 0;
  entry.kind = kind;
  entry.n_indices = static_cast<std::int32_t>(indices.size());
  // An offset rather than a pointer, because the store may move as it grows. It must be read
  // before the insert: tuples of lengths 3 and 2 in an empty store start at 0 and 3.
  entry.index_offset = static_cast<std::int64_t>(store.size());
  store.insert(store.end(), indices.begin(), indices.end());
  ++(is_var ? column_count_ : row_count_);
}

// The slots and index stores keep their memory: the next program is about
// as large, and refilling reserved memory spares the allocations and page
// faults of growing it again.
void LpCatalogue::clear() {
  columns_.clear();
  rows_.clear();
  column_indices_.clear();
  row_indices_.clear();
  column_count_ = 0;
  row_count_ = 0;
  model_files.clear();
}

// Either array may be null, which leaves the values of that side as they were. An array that is
// given must reach the highest recorded number, as it is indexed by entry number.
void LpCatalogue::store_solution(const double* column_values, const double* row_duals) {
  for (LpEntryInfo& entry : rows_) {
    if (entry.used && row_duals != nullptr) entry.value = row_duals[entry.number];
  }
  for (LpEntryInfo& entry : columns_) {
    if (entry.used && column_values != nullptr) entry.value = column_values[entry.number];
  }
}

const LpEntryInfo* LpCatalogue::slot(bool is_var, int number) const {
  const LpStoreVector<LpEntryInfo>& slots = is_var ? columns_ : rows_;
  if (number < 0 || static_cast<std::size_t>(number) >= slots.size()) return nullptr;
  return &slots[static_cast<std::size_t>(number)];
}

const LpEntryInfo* LpCatalogue::recorded(bool is_var, int number) const {
  const LpEntryInfo* entry = slot(is_var, number);
  return entry != nullptr && entry->used ? entry : nullptr;
}

std::span<const std::int32_t> LpCatalogue::indices(const LpEntryInfo& entry) const {
  const LpStoreVector<std::int32_t>& store = entry.is_var ? column_indices_ : row_indices_;
  if (!entry.used) return {};
  // The span points into the index store, so a later registration or clear can invalidate it.
  return {store.data() + entry.index_offset, static_cast<std::size_t>(entry.n_indices)};
}

std::string LpCatalogue::name(const LpEntryInfo& entry) const {
  // Names count from 1 while numbers count from 0: number 4 ends in 5. An unknown kind leaves the
  // bare number.
  const LpKindDescriptor* kind = lp_kind(entry.is_var != 0, entry.kind);
  return fmt::format("{:s}{:d}", kind != nullptr ? kind->short_name : "", entry.number + 1);
}

std::string LpCatalogue::name(bool is_var, int number) const {
  const LpEntryInfo* entry = slot(is_var, number);
  if (entry == nullptr) return {};
  // An unrecorded slot differs by side: a column gives empty text, row 4 gives "C5". The program
  // check turns the empty text into a name of its own.
  if (!entry->used) return is_var ? std::string() : fmt::format("C{:d}", number + 1);
  return name(*entry);
}
