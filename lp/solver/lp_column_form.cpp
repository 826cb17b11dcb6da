#include "lp/solver/lp_column_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/lp_catalogue.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "lp/lp_entry_texts.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"

namespace {

constexpr std::size_t kStatusTextSize = 1024;
// Kind code of the reservoir-storage columns, the only ones started basic.
constexpr int kStorageColumnKind = 0;
// Column kind codes may carry a multiple of this above the kind number.
constexpr int kKindCodeModulus = 10000;
// The conflict listing stops after this many rows and this many columns.
constexpr int kConflictListLimit = 50;

std::size_t as_size(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

template <typename T>
void assign_zeroed(std::vector<T>& values, std::size_t n, T value = T{}) {
  values.assign(n, value);
}

void copy_columns_and_rows(LpProblemData& p, const LpMatrix& m) {
  const std::size_t columns = as_size(m.columns);
  const std::size_t rows = as_size(m.rows);
  p.objective.assign(m.costs.begin(), m.costs.begin() + static_cast<std::ptrdiff_t>(columns));
  p.lower_bounds.assign(m.lower_bounds.begin(), m.lower_bounds.begin() + static_cast<std::ptrdiff_t>(columns));
  p.upper_bounds.assign(m.upper_bounds.begin(), m.upper_bounds.begin() + static_cast<std::ptrdiff_t>(columns));
  p.rhs.assign(m.right_hand_sides.begin(), m.right_hand_sides.begin() + static_cast<std::ptrdiff_t>(rows));
  p.ranges.assign(m.ranges.begin(), m.ranges.begin() + static_cast<std::ptrdiff_t>(rows));
  p.senses.assign(m.senses.begin(), m.senses.begin() + static_cast<std::ptrdiff_t>(rows));
  assign_zeroed(p.row_basis, rows);
}

bool has_mip(const LpMatrix& m) {
  const auto end = m.column_types.begin() + static_cast<std::ptrdiff_t>(as_size(m.columns));
  return !m.special_ordered_sets.empty() ||
         std::any_of(m.column_types.begin(), end, [](char type) { return type == 'B' || type == 'b'; });
}

// Chains every element to the end of its column's list, in store order, so
// that each column lists its coefficients in the order they were added.
void chain_elements(LpProblemData& p, const LpMatrix& m) {
  assign_zeroed(p.column_first_element, as_size(m.columns), -1);
  assign_zeroed(p.next_element, as_size(m.elements), -1);
  std::vector<int> last(as_size(m.columns), -1);
  for (int e = 0; e < m.elements; ++e) {
    const auto column = static_cast<std::size_t>(m.element_columns[static_cast<std::size_t>(e)]);
    if (last[column] < 0) {
      p.column_first_element[column] = e;
    } else {
      p.next_element[static_cast<std::size_t>(last[column])] = e;
    }
    last[column] = e;
  }
}

// Where the plug-in's heuristic start basis puts a column: 2 at its upper
// bound, 0 at its lower bound, 1 basic.
int start_basis(int kind, double lower, double upper) {
  if (upper == 0.0 && lower < 0.0) return 2;
  if (lower == 0.0 && upper > 0.0) return 0;
  return kind == kStorageColumnKind ? 1 : 0;
}

// Writes `prefix` followed by `number` in decimal into `name`, reusing its
// storage: the text fmt's "{}{}" gives, without the formatting machinery
// (one name per column and iteration).
void write_numbered_name(std::string& name, std::string_view prefix, std::size_t number) {
  std::array<char, 24> digits{};
  char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  name.assign(prefix);
  name.append(digits.data(), end);
}

void place_columns(LpProblemData& p, const LpMatrix& m, const LpIndexRegistry& registry) {
  const std::size_t columns = as_size(m.columns);
  assign_zeroed(p.column_starts, columns);
  assign_zeroed(p.column_counts, columns);
  assign_zeroed(p.column_basis, columns);
  assign_zeroed(p.element_rows, as_size(p.element_room));
  assign_zeroed(p.element_values, as_size(p.element_room));
  // Names of earlier calls are overwritten in place, keeping their storage.
  p.column_names.resize(columns);
  int placed = 0;
  for (std::size_t i = 0; i < columns; ++i) {
    const int kind = m.column_kinds[i] % kKindCodeModulus;
    write_numbered_name(p.column_names[i], registry.kind(true, kind).short_name, i + 1);
    p.column_starts[i] = placed;
    for (int e = p.column_first_element[i]; e != -1; e = p.next_element[static_cast<std::size_t>(e)]) {
      // A coefficient of 0 (a term whose factor came out zero) is no element
      // of the program: the solver gets only what it works with.
      const double value = m.element_values[static_cast<std::size_t>(e)];
      if (value == 0.0) continue;
      p.element_rows[static_cast<std::size_t>(placed)] = m.element_rows[static_cast<std::size_t>(e)];
      p.element_values[static_cast<std::size_t>(placed)] = value;
      ++placed;
    }
    p.column_counts[i] = placed - p.column_starts[i];
    p.column_basis[i] = start_basis(kind, m.lower_bounds[i], m.upper_bounds[i]);
  }
}

void point_into(const std::vector<std::string>& names, std::vector<char*>& pointers) {
  pointers.clear();
  pointers.reserve(names.size());
  for (const std::string& name : names) pointers.push_back(const_cast<char*>(name.c_str()));
}

// The row names of earlier calls are kept; only the surplus is cut or the
// missing names added.
void name_rows(LpProblemData& p, int rows) {
  if (p.row_names.size() > as_size(rows)) p.row_names.resize(as_size(rows));
  while (p.row_names.size() < as_size(rows)) {
    const std::size_t number = p.row_names.size() + 1;
    write_numbered_name(p.row_names.emplace_back(), "C", number);
  }
  point_into(p.row_names, p.row_name_pointers);
}

void copy_special_ordered_sets(LpProblemData& p, const LpMatrix& m) {
  p.sos_count = static_cast<int>(m.special_ordered_sets.size());
  p.sos_starts.clear();
  p.sos_members.clear();
  p.sos_weights.clear();
  for (const LpSpecialOrderedSet& set : m.special_ordered_sets) {
    p.sos_starts.push_back(static_cast<int>(p.sos_members.size()));
    // A set is created with places preset to -1 and its columns appended;
    // the places never filled name no column and are not handed on.
    const auto n = static_cast<double>(
        std::count_if(set.members.begin(), set.members.end(), [](int column) { return column >= 0; }));
    int j = 0;
    for (const int column : set.members) {
      if (column < 0) continue;
      p.sos_members.push_back(column);
      p.sos_weights.push_back(static_cast<double>(++j) / n);
    }
  }
  p.sos_member_count = static_cast<int>(p.sos_members.size());
}

// Lists the first entries of one side of the conflict; false when a number
// outside the catalogue ended the report.
bool list_conflict_entries(tarq_sys* system, bool is_var, const std::vector<int>& numbers, int count) {
  const int recorded = is_var ? system->lp_catalogue.column_count() : system->lp_catalogue.row_count();
  const int shown = std::min({count, kConflictListLimit, static_cast<int>(numbers.size())});
  for (int k = 0; k < shown; ++k) {
    const int number = numbers[static_cast<std::size_t>(k)];
    if (number < 0 || number >= recorded) return false;
    const std::string name = system->lp_catalogue.name(is_var, number);
    std::string short_name;
    const std::string description = lp_describe_entry(system, nullptr, short_name, number + 1, name);
    TARQ_mess_print_mess(system, is_var ? kMessageConflictVariable : kMessageConflictRow, name.c_str(),
                         description.c_str());
  }
  return true;
}

}  // namespace

void TARQ_build_lp_problem(LpProblemData& p, std::string_view problem_name, const LpMatrix& m,
                           const LpIndexRegistry& registry) {
  p.problem_name = std::string(problem_name);
  p.text_buffer.assign(kStatusTextSize, '\0');
  p.column_count = m.columns;
  p.row_count = m.rows;
  p.column_slots = m.columns;
  p.element_room = m.rows + m.elements;
  p.objective_sense = 1;
  copy_columns_and_rows(p, m);
  p.has_mip = has_mip(m);
  if (p.has_mip) p.column_types.assign(m.column_types.begin(), m.column_types.begin() + m.columns);
  assign_zeroed(p.solution, as_size(m.columns));
  assign_zeroed(p.duals, as_size(m.rows));
  p.objective_value = 0.0;
  chain_elements(p, m);
  place_columns(p, m, registry);
  point_into(p.column_names, p.column_name_pointers);
  name_rows(p, m.rows);
  copy_special_ordered_sets(p, m);
}

void TARQ_reset_solver_conflict(tarq_sys* system) {
  SolverHolder& holder = *system->solver_holder;
  const std::size_t rows = system->lp_matrix != nullptr ? as_size(system->lp_matrix->rows) : 0;
  const std::size_t columns = system->lp_matrix != nullptr ? as_size(system->lp_matrix->columns) : 0;
  holder.conflict_row_count = 0;
  holder.conflict_column_count = 0;
  holder.conflict_rows.assign(rows, 0);
  holder.conflict_row_states.assign(rows, 0);
  holder.conflict_columns.assign(columns, 0);
  holder.conflict_column_states.assign(columns, 0);
}

void TARQ_report_infeasibility(tarq_sys* system) {
  const SolverHolder& holder = *system->solver_holder;
  const int rows = std::max(holder.conflict_row_count, 0);
  const int columns = std::max(holder.conflict_column_count, 0);
  if (rows + columns == 0) return;
  TARQ_mess_print_mess(system, kMessageInfeasibilityAnalyzed, rows, columns);
  if (rows > kConflictListLimit) TARQ_mess_print_mess(system, kMessageOnlyFirstPrinted, kConflictListLimit, "rows");
  if (columns > kConflictListLimit)
    TARQ_mess_print_mess(system, kMessageOnlyFirstPrinted, kConflictListLimit, "variables");
  if (!list_conflict_entries(system, false, holder.conflict_rows, rows)) return;
  list_conflict_entries(system, true, holder.conflict_columns, columns);
}
