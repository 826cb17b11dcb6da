// LpCatalogue: the record of every LP column and row created in the current
// iteration: kind, number, index tuple, readable name and the last solution
// value. Slots are addressed directly by number; it is emptied at the start
// of every iteration, when the program is built anew.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/lp_store_memory.h"

struct LpEntryInfo {
  std::int32_t used = 0;    // 1 once recorded
  std::int32_t is_var = 0;  // 1 column, 0 row
  std::int32_t kind = 0;
  std::int32_t number = 0;  // equal to the slot's position
  std::int32_t n_indices = 0;
  std::int64_t index_offset = 0;  // position of the tuple in the catalogue's index store
  double value = 0.0;             // column value, or row dual
};

class tarq_sys;

class LpCatalogue {
 public:
  // Slots are added this many beyond the number that needs them.
  static constexpr int kGrowth = 10000;

  // Records a column or row just created; a negative number or one already
  // recorded changes nothing.
  void register_entry(bool is_var, int kind, int number, std::span<const int> indices);
  // Empties every entry (their memory is kept for the next program) and the
  // list of model files.
  void clear();
  // Stores column values and row duals (indexed by number) into the entries.
  void store_solution(const double* column_values, const double* row_duals);

  // The slot of a number, or null when the number is not below the capacity.
  const LpEntryInfo* slot(bool is_var, int number) const;
  // The slot of a recorded entry, or null.
  const LpEntryInfo* recorded(bool is_var, int number) const;
  std::span<const std::int32_t> indices(const LpEntryInfo& entry) const;

  // The readable name: the kind's short name followed by the number + 1
  // ("rsv1", "C12", "plstat5"). Every row slot is named "C<number + 1>" until
  // recorded; an unrecorded column slot has no name. There is no length
  // limit: the names of large models stay whole.
  std::string name(bool is_var, int number) const;
  std::string name(const LpEntryInfo& recorded_entry) const;

  int column_count() const { return column_count_; }
  int row_count() const { return row_count_; }
  int column_capacity() const { return static_cast<int>(columns_.size()); }
  int row_capacity() const { return static_cast<int>(rows_.size()); }

  // LP model files the solver plug-in wrote, waiting for their HTML dump.
  std::vector<std::string> model_files;

 private:
  LpStoreVector<LpEntryInfo> columns_;
  LpStoreVector<LpEntryInfo> rows_;
  LpStoreVector<std::int32_t> column_indices_;
  LpStoreVector<std::int32_t> row_indices_;
  int column_count_ = 0;
  int row_count_ = 0;
};

// ---- The system object's catalogue (member lp_catalogue) ----

// Records a column (is_var 1) or row just created by the index registry.
void lp_register_entry(tarq_sys* system, int is_var, int kind, int number, int n_indices, const int* indices);
// Empties the catalogue and the list of LP model files.
void lp_catalogue_clear(tarq_sys* system);
// Stores column values and row duals, both indexed by number.
void lp_catalogue_store_solution(tarq_sys* system, const double* column_values, const double* row_duals);
