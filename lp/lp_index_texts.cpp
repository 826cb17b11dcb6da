// Readable index texts and the description of the program for lp_model.
#include "lp/lp_index_texts.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/lp_catalogue.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"
#include "lp/lp_model_view.h"
#include "records/lp_model.h"

namespace {

// Indexed by the schedule type's value, so the order matters and the count of 5 used for that
// dimension has to match the entries here.
constexpr const char* kScheduleTypeNames[] = {"NO_SCHEDULE", "PRODUCTION_SCHEDULE", "DISCHARGE_SCHEDULE",
                                              "CONSUMPTION_SCHEDULE", "UPFLOW_SCHEDULE"};

// Values 0..n-1, each text made by `text`.
template <typename Text>
LpDimensionValues counted(int n, Text text) {
  // The values come out ascending, which the binary search in contains relies on. A count of zero
  // or less gives an empty list.
  LpDimensionValues out;
  for (int i = 0; i < n; ++i) {
    out.values.push_back(i);
    out.texts.push_back(text(i));
  }
  return out;
}

LpDimensionValues numbers(int n) {
  return counted(n, [](int i) { return fmt::format("{:d}", i); });
}

LpDimensionValues named(const LpModelView& view, LpObjectList list) {
  return counted(view.object_count(list),
                 [&](int i) { return fmt::format("{:d} ({:s})", i, view.object_name(list, i)); });
}

LpDimensionValues step_texts(const LpModelView& view, int n) {
  return counted(n, [&](int i) { return fmt::format("{:d} ({:s})", i, view.step_start_text(i)); });
}

// The value counts from 0 but the label from 1: value 0 with prefix G reads "0 (G1)".
LpDimensionValues labelled(int n, const char* prefix) {
  return counted(n, [&](int i) { return fmt::format("{:d} ({:s}{:d})", i, prefix, i + 1); });
}

// The values need not be consecutive and keep the order given, so they must arrive in ascending
// order for contains to find them.
LpDimensionValues minutes(const std::vector<int>& values) {
  LpDimensionValues out;
  for (const int v : values) {
    out.values.push_back(v);
    out.texts.push_back(fmt::format("{:d} minutes", v));
  }
  return out;
}

// Any sense other than L, G and R, equality included, becomes 0.
int sense_code(char sense) {
  switch (sense) {
    case 'L': return -1;
    case 'G': return 1;
    case 'R': return -2;
    default: return 0;
  }
}

// Starts of consecutive blocks of the given lengths.
std::vector<int> starts(const std::vector<int>& counts) {
  // Counts 2, 0, 3 give starts 0, 2, 2: an empty block shares its start with the next one. The
  // total length is the last start plus the last count, which callers can only take when there is
  // at least one block.
  std::vector<int> beg(counts.size(), 0);
  for (std::size_t i = 1; i < counts.size(); ++i) beg[i] = beg[i - 1] + counts[i - 1];
  return beg;
}

bool contains(const std::vector<int>& sorted, int v) { return std::binary_search(sorted.begin(), sorted.end(), v); }

}  // namespace

// The list for a dimension serves twice: as readable texts in the model, and as the set of values
// a row's tuple must lie in to be described. A list that is too short therefore drops rows from
// the description, and an empty one drops every row kind that uses the dimension.
LpDimensionValues lp_dimension_values(int code, const LpModelView& view, int matrix_rows) {
  const int steps = view.time_steps();
  switch (code) {
    // One value more than there are steps, so that the horizon's end, where the reservoir's
    // time-delay row is looked up, is a valid value too. The view must supply a text for that step
    // as well.
    case kDimTimeStep: return step_texts(view, steps + 1);
    case kDimReservoir: return named(view, LpObjectList::kReservoir);
    // A fixed count, like those of areas and creek segments: values 0 to 199 are accepted, and a
    // row with segment 200 would be left out.
    case kDimSegment: return numbers(200);
    case kDimPlant: return named(view, LpObjectList::kPlant);
    case kDimArea: return numbers(100);
    case kDimJunction: return named(view, LpObjectList::kJunction);
    case kDimTunnel: return numbers(view.object_count(LpObjectList::kTunnel));
    case kDimGate: return named(view, LpObjectList::kGate);
    case kDimGenerator: return labelled(view.max_generators_per_plant(), "G");
    case kDimPump: return labelled(view.max_pumps_per_plant(), "P");
    case kDimCut: return numbers(view.cut_count());
    case kDimUnit: return labelled(view.max_units_per_plant(), "U");
    case kDimCreek: return named(view, LpObjectList::kCreekIntake);
    case kDimCreekSegment: return numbers(25);
    case kDimRowNumber: return step_texts(view, steps);
    case kDimUpDown: return counted(2, [](int i) { return fmt::format("{:d} ({:s})", i, i ? "UP" : "DOWN"); });
    case kDimMarket: return named(view, LpObjectList::kMarket);
    case kDimBusbar:
      // Without busbar objects the list falls back to plain numbers, as an empty list would
      // exclude every row kind with a busbar index.
      return view.object_count(LpObjectList::kBusbar) > 0 ? named(view, LpObjectList::kBusbar) : numbers(100);
    case kDimInode: return numbers(1);
    case kDimInput: return numbers(2);
    case kDimStep: return numbers(1);
    case kDimGeneratorPump: return {{7, 10}, {"7 (GENERATOR)", "10 (PUMP)"}};
    case kDimPenstock: return labelled(view.max_penstocks_per_plant(), "Penstock ");
    case kDimBypass: return numbers(1);
    case kDimConstraintType:
      return counted(kLpRowKindCount, [](int i) {
        const LpKindDescriptor& kind = *lp_kind(false, i);
        return fmt::format("{:d} ({:s}: {:s})", i, kind.short_name, kind.description);
      });
    case kDimContract: return numbers(view.object_count(LpObjectList::kContract));
    case kDimPeriodNumber: return step_texts(view, steps);
    case kDimReserveGroup: return numbers(view.object_count(LpObjectList::kReserveGroup));
    case kDimReserveType:
      return counted(8, [](int i) { return fmt::format("{:d} ({:s})", i, lp_reserve_type_name(i)); });
    case kDimScenario: return numbers(view.scenarios());
    case kDimVariableType: return numbers(kLpColumnKindCount);
    case kDimCommitGroup: return numbers(view.object_count(LpObjectList::kCommitGroup));
    case kDimDischargeGroup: return numbers(view.object_count(LpObjectList::kDischargeGroup));
    case kDimThermalUnit: return named(view, LpObjectList::kThermalUnit);
    case kDimScheduleType:
      return counted(5, [](int i) { return fmt::format("{:d} ({:s})", i, kScheduleTypeNames[i]); });
    // Takes the larger count so that both scenario numbers and row numbers fall inside the list.
    case kDimNumberingIndex: return numbers(std::max(view.scenarios(), matrix_rows));
    case kDimBidGroup: return numbers(view.object_count(LpObjectList::kBidGroup));
    case kDimRiver: return named(view, LpObjectList::kRiver);
    case kDimDcLine: return named(view, LpObjectList::kDcLine);
    case kDimAcLine: return named(view, LpObjectList::kAcLine);
    // At least one entry, so the list stays usable when the view reports no combinations.
    case kDimNeedleCombination: return labelled(std::max(view.max_needle_combinations(), 1), "NC");
    case kDimWindowSize: return minutes(view.window_sizes());
    case kDimStartTimeOffset: return minutes(view.start_time_offsets());
    case kDimBattery: return named(view, LpObjectList::kBattery);
    case kDimWind: return named(view, LpObjectList::kWind);
    case kDimSolar: return named(view, LpObjectList::kSolar);
    default: return {};  // no index, the junction tunnel, tunnel node and network, interlock, state index ...
  }
}

// Fills the model in dependent steps: matrix data, value lists, column tuples, then rows checked
// against those lists. The model's tables of index type names and of the index types per column
// and row kind must be filled beforehand, since sizes and loops here are taken from them. The
// registry is not const because a query writes its result into the registry's buffer.
void lp_describe_indices(tarq_lp_model& model, const LpMatrix& matrix, LpIndexRegistry& registry,
                         const LpCatalogue& catalogue, const LpModelView& view) {
  // Coefficients, rows and columns.
  model.n_columns = matrix.columns;
  model.n_rows = matrix.rows;
  model.n_elements = matrix.elements;
  const auto elements = static_cast<std::size_t>(matrix.elements);
  const auto rows = static_cast<std::size_t>(matrix.rows);
  const auto columns = static_cast<std::size_t>(matrix.columns);
  // Only the counted front of each matrix array is copied, so entries beyond the counts do not
  // reach the model.
  model.AA.assign(matrix.element_values.begin(), matrix.element_values.begin() + elements);
  model.Irow.assign(matrix.element_rows.begin(), matrix.element_rows.begin() + elements);
  model.Jcol.assign(matrix.element_columns.begin(), matrix.element_columns.begin() + elements);
  model.rhs.assign(matrix.right_hand_sides.begin(), matrix.right_hand_sides.begin() + rows);
  model.ub.assign(matrix.upper_bounds.begin(), matrix.upper_bounds.begin() + columns);
  model.lb.assign(matrix.lower_bounds.begin(), matrix.lower_bounds.begin() + columns);
  model.cc.assign(matrix.costs.begin(), matrix.costs.begin() + columns);
  model.var_type.assign(matrix.column_kinds.begin(), matrix.column_kinds.begin() + columns);
  model.sense.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) model.sense[r] = sense_code(matrix.senses[r]);
  model.bin.resize(columns);
  for (std::size_t c = 0; c < columns; ++c) model.bin[c] = matrix.column_types[c] == 'B' ? 1 : 0;

  // Value lists of every dimension type.
  const std::size_t type_count = model.index_type_names.size();
  std::vector<LpDimensionValues> lists(type_count);
  // The loop below appends to these two, so they are emptied first; otherwise a second call would
  // add every list again.
  model.index_type_desc_val.clear();
  model.index_type_desc_index.clear();
  model.index_type_desc_cnt.assign(type_count, 0);
  for (std::size_t k = 0; k < type_count; ++k) {
    // The position in index_type_names is used as the dimension code, so the two numberings must
    // agree.
    lists[k] = lp_dimension_values(static_cast<int>(k), view, matrix.rows);
    model.index_type_desc_cnt[k] = static_cast<int>(lists[k].values.size());
    model.index_type_desc_val.insert(model.index_type_desc_val.end(), lists[k].texts.begin(), lists[k].texts.end());
    model.index_type_desc_index.insert(model.index_type_desc_index.end(), lists[k].values.begin(),
                                       lists[k].values.end());
  }
  model.index_type_desc_beg = starts(model.index_type_desc_cnt);

  // Column tuples as the catalogue recorded them.
  model.var_index_cnt.resize(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    const int kind = model.var_type[c];
    // A column whose kind lies outside the table gets no index values instead of reading past the
    // table's end.
    model.var_index_cnt[c] =
        kind >= 0 && kind < static_cast<int>(model.var_type_index_type_cnt.size())
            ? model.var_type_index_type_cnt[static_cast<std::size_t>(kind)]
            : 0;
  }
  model.var_index_beg = starts(model.var_index_cnt);
  // The zero case is separate because back() on an empty vector is undefined. Positions that no
  // recorded tuple fills stay -1.
  model.var_index_val.assign(columns == 0 ? 0 : static_cast<std::size_t>(model.var_index_beg.back() +
                                                                         model.var_index_cnt.back()),
                             -1);
  for (std::size_t c = 0; c < columns; ++c) {
    const LpEntryInfo* entry = catalogue.recorded(true, static_cast<int>(c));
    if (entry == nullptr) continue;
    const std::span<const std::int32_t> tuple = catalogue.indices(*entry);
    // The recorded tuple can differ in length from the table's count. With a count of 3, the tuple
    // 4, 0 is stored as 4, 0, -1; a longer tuple is cut so that it does not run into the next
    // column's block.
    const std::size_t n = std::min(tuple.size(), static_cast<std::size_t>(model.var_index_cnt[c]));
    std::copy_n(tuple.begin(), n, model.var_index_val.begin() + model.var_index_beg[c]);
  }

  // Rows: every row whose tuple lies within the value lists of its kind's
  // dimension types. A kind with an empty list, or with more combinations of
  // values than a 32-bit count holds, is left out.
  model.row_type.assign(rows, 0);
  // A row that no kind claims keeps type 0 with an index count of 0. The count is what tells it
  // from a real row of kind 0, whose tuples have three values.
  model.row_index_cnt.assign(rows, 0);
  // Tuples are set aside because a row's start is known only once the counts of all rows are
  // final, and because the next query invalidates the current result.
  std::vector<std::pair<int, std::vector<int>>> found;  // row, tuple
  for (int k = 0; k < kLpRowKindCount; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const int n = model.row_type_index_type_cnt[kk];
    const int* types = model.row_type_index_type_val.data() + model.row_type_index_type_beg[kk];
    constexpr std::int64_t kMaxCombinations = std::numeric_limits<std::int32_t>::max();
    std::int64_t combinations = 1;
    for (int j = 0; j < n && combinations > 0; ++j) {
      const auto type = static_cast<std::size_t>(types[j]);
      const std::int64_t count = type < lists.size() ? static_cast<std::int64_t>(lists[type].values.size()) : 0;
      // Testing for zero first also avoids dividing by it. The limit is compared by division
      // before multiplying: with 100000 combinations so far and a count of 30000, 2147483647 /
      // 30000 is 71582, so the product would be too large and -1 ends the loop.
      combinations = count == 0 ? 0 : combinations > kMaxCombinations / count ? -1 : combinations * count;
    }
    if (combinations <= 0) continue;  // an empty list, or too many combinations
    // The records are read as n values matched to n dimension types, so a kind whose stored tuples
    // have another length is skipped.
    if (registry.tuple_length(false, k) != n) continue;
    // With a wildcard in every position the query returns all tuples of the kind, and each record
    // carries its complete tuple.
    const std::vector<int> pattern(static_cast<std::size_t>(n), kLpWildcard);
    const std::int32_t* result = registry.query(false, k, pattern);
    const int results = result[-2];
    for (int i = 0; i < results; ++i) {
      // A record is the row number followed by n values. For n = 3, record 2 starts at slot 8 and
      // its tuple fills slots 9 to 11.
      const std::int32_t* record = result + static_cast<std::ptrdiff_t>(i) * (n + 1);
      // The row number indexes the model's arrays below, so it is checked against the matrix
      // first.
      bool inside = record[0] >= 0 && record[0] < matrix.rows;
      for (int j = 0; j < n && inside; ++j) {
        // The type needs no bounds check here: a type without a list would have set the
        // combinations to 0 and skipped the kind.
        inside = contains(lists[static_cast<std::size_t>(types[j])].values, record[j + 1]);
      }
      if (!inside) continue;
      model.row_type[static_cast<std::size_t>(record[0])] = k;
      model.row_index_cnt[static_cast<std::size_t>(record[0])] = n;
      found.emplace_back(record[0], std::vector<int>(record + 1, record + 1 + n));
    }
  }
  model.row_index_beg = starts(model.row_index_cnt);
  model.row_index_val.assign(rows == 0 ? 0 : static_cast<std::size_t>(model.row_index_beg.back() +
                                                                      model.row_index_cnt.back()),
                             0);
  for (const auto& [row, tuple] : found) {
    const int beg = model.row_index_beg[static_cast<std::size_t>(row)];
    std::copy(tuple.begin(), tuple.end(), model.row_index_val.begin() + beg);
  }
}

// Both vectors are emptied first, so a null pointer leaves that part of the solution empty rather
// than keeping an older one. The pointers must not refer to the model's own x or dual. A negative
// count gives an empty vector.
void lp_model_set_solution(tarq_lp_model& model, int n_columns, const double* column_values, int n_rows,
                           const double* row_duals) {
  model.x.clear();
  model.dual.clear();
  if (column_values != nullptr) model.x.assign(column_values, column_values + std::max(n_columns, 0));
  if (row_duals != nullptr) model.dual.assign(row_duals, row_duals + std::max(n_rows, 0));
}
