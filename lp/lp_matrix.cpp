// LpMatrix: checked setters, chained coefficients, sizing and packing.
#include "lp/lp_matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/tarq_core_exception.h"
#include "lp/lp_kinds.h"

namespace {

// Holds a linear program as parallel arrays with one entry per row, column or coefficient, and
// threads the coefficients into two linked lists, one by row and one by column. Rows and columns
// must exist before a coefficient can refer to them, and the three counters double as the next
// free number, so they must grow in step with their arrays. Across programs, sizing turns the last
// packed counts into capacities, clearing empties the arrays, reserving takes the memory, and
// packing after a build records the counts that the next sizing reads.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Narrows a 64-bit count to the int32 capacity counters, saturating.
std::int32_t saturate(std::int64_t value) {
  // Negative values become 0 and values above 2147483647 become that limit. A plain cast would
  // wrap, so an estimate of 3000000000 would turn negative.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kInt32Max));
}

// a × b and a + b on non-negative counts, saturated instead of wrapping.
std::int64_t mul_sat(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  // The builtin reports overflow instead of running into undefined signed arithmetic. Returning
  // the maximum is right only for non-negative operands, since an overflow below zero would also
  // come back as the maximum.
  if (__builtin_mul_overflow(a, b, &result)) return std::numeric_limits<std::int64_t>::max();
  return result;
}
std::int64_t add_sat(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) return std::numeric_limits<std::int64_t>::max();
  return result;
}


}  // namespace

void LpMatrix::throw_bad_row(int row, const char* action) {
  throw TarqCoreException("Fatal model building error when {:s}, row_id = {:d}.", action, row);
}

void LpMatrix::throw_bad_column(int column, const char* action) {
  throw TarqCoreException("Fatal model building error when {:s}, var_id = {:d}.", action, column);
}

char LpMatrix::get_constraint_type(int row) const { return row_value(senses, row, "getting constraint type"); }
char LpMatrix::get_row_sense(int row) const { return row_value(senses, row, "getting row sense"); }
// row_value returns a reference into the array, so the setters here assign through it once the
// number has passed the range test. Only the number is tested, not the value.
void LpMatrix::set_row_sense(int row, char sense) { row_value(senses, row, "setting row sense") = sense; }
double LpMatrix::get_rhs(int row) const { return row_value(right_hand_sides, row, "getting RHS"); }
void LpMatrix::set_rhs(int row, double value) { row_value(right_hand_sides, row, "setting RHS") = value; }
void LpMatrix::add_to_rhs(int row, double value) { row_value(right_hand_sides, row, "incrementing RHS") += value; }
double LpMatrix::get_range(int row) const { return row_value(ranges, row, "getting range"); }
void LpMatrix::set_range(int row, double value) { row_value(ranges, row, "setting range") = value; }

char LpMatrix::get_var_type(int column) const { return column_value(column_types, column, "getting var type"); }
void LpMatrix::set_var_type(int column, char type) { column_value(column_types, column, "setting var type") = type; }
double LpMatrix::get_ub(int column) const { return column_value(upper_bounds, column, "getting UB"); }
// Unlike set_column, the single setters do not compare the two bounds, so a caller can move them
// one after the other even if they cross in between.
void LpMatrix::set_ub(int column, double value) { column_value(upper_bounds, column, "setting UB") = value; }
double LpMatrix::get_lb(int column) const { return column_value(lower_bounds, column, "getting LB"); }
void LpMatrix::set_lb(int column, double value) { column_value(lower_bounds, column, "setting LB") = value; }
double LpMatrix::get_cost(int column) const { return column_value(costs, column, "getting CC"); }
void LpMatrix::set_cost(int column, double value) { column_value(costs, column, "setting CC") = value; }
void LpMatrix::add_to_cost(int column, double value) { column_value(costs, column, "incrementing CC") += value; }
double LpMatrix::get_ref_value(int column) const { return column_value(reference_values, column, "getting ref value"); }
void LpMatrix::set_ref_value(int column, double value) {
  column_value(reference_values, column, "setting ref value") = value;
}

int LpMatrix::first_column_element(int column) const {
  return column_value(first_column_elements, column, "getting first element in matrix for this variable");
}

void LpMatrix::set_column(int column, double cost, double upper, double lower) {
  // Equal bounds pass and fix the column at that value. This test precedes the range test, so a
  // call with crossed bounds and a bad number is reported for its bounds.
  if (lower > upper) {
    throw TarqCoreException("Fatal model building error when setting UB lower than LB, var_id = {:d}.", column);
  }
  // One range test covers the three setters, so nothing is stored for a bad
  // column; its text is the one the first setter gives.
  check_var_id(column, "setting CC");
  const auto c = static_cast<std::size_t>(column);
  costs[c] = cost;
  upper_bounds[c] = upper;
  lower_bounds[c] = lower;
}

void LpMatrix::add_element(int row, int column, double value) {
  // The element limit rows × columns is computed in 64 bits: 100000 × 100000
  // does not fit 32 bits. The element count itself is an int32 counter that
  // the solver plug-in reads, so it may not pass the int32 range either.
  const bool bad = row < 0 || row >= rows || column < 0 || column >= columns || std::isnan(value) ||
                   static_cast<std::int64_t>(elements) > static_cast<std::int64_t>(rows) * columns ||
                   elements == std::numeric_limits<std::int32_t>::max();
  // All tests come before the first push_back, so a refused coefficient leaves the arrays and both
  // chains as they were.
  if (bad) {
    throw TarqCoreException(
        "Fatal model building error when setting A element, var_id = {:d}, row_id = {:d}, element_id = {:d}.", column,
        row, elements);
  }
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  element_rows.push_back(row);
  element_columns.push_back(column);
  // The new coefficient becomes the head of its row's chain: it first stores the old head as its
  // successor, then takes its place. If the head is 4 and the new index is 9, next_in_row[9]
  // becomes 4 and the head 9; in an empty row the stored -1 ends the chain. In the opposite order
  // the coefficient would point at itself and a walk would never end.
  next_in_row.push_back(first_row_elements[r]);
  first_row_elements[r] = elements;
  next_in_column.push_back(first_column_elements[c]);
  first_column_elements[c] = elements;
  element_values.push_back(value);
  // Incremented last, because until here the old count is the index of the new entry in the five
  // coefficient arrays.
  ++elements;
}

// Walks from the newest coefficient, so among duplicates of a cell the newest is found. The column
// indexes the head array without a test, so callers check the range first. The time grows with the
// number of coefficients in the column.
int LpMatrix::find_in_column_chain(int row, int column) const {
  for (int e = first_column_elements[static_cast<std::size_t>(column)]; e != -1;
       e = next_in_column[static_cast<std::size_t>(e)]) {
    if (element_rows[static_cast<std::size_t>(e)] == row) return e;
  }
  return -1;
}

void LpMatrix::set_element(int row, int column, double value) {
  // The range test comes before the column's chain is walked; a bad number
  // gets add_element's refusal.
  if (row >= 0 && row < rows && column >= 0 && column < columns && !std::isnan(value)) {
    const int e = find_in_column_chain(row, column);
    if (e != -1) {
      // Overwrites in place, so the chains and the count stay as they are. Older duplicates keep
      // their values: after adding 2 and then 3 to a cell, setting 5 leaves 5 and 2 in the chain.
      element_values[static_cast<std::size_t>(e)] = value;
      return;
    }
  }
  add_element(row, column, value);
}

double LpMatrix::find_element(int row, int column) const {
  if (row < 0 || row >= rows || column < 0 || column >= columns) {
    throw TarqCoreException("Fatal model building error when getting A element, var_id = {:d} row_id = {:d}.",
                            column, row);
  }
  const int e = find_in_column_chain(row, column);
  // An absent coefficient reads as 0. Duplicates are not summed; the newest alone is returned.
  return e == -1 ? 0.0 : element_values[static_cast<std::size_t>(e)];
}

int LpMatrix::find_element_id(int row, int column) const {
  if (row == -1 || column == -1) return -1;
  // Out-of-range numbers have no coefficient; answering -1 keeps this
  // unchecked query from reading outside the store.
  if (row < 0 || row >= rows || column < 0 || column >= columns) return -1;
  return find_in_column_chain(row, column);
}

// Coefficients are appended and never removed singly here, so an element number stays valid until
// the coefficients are cleared together.
double LpMatrix::get_element(int element) const {
  if (element < 0 || element >= elements) {
    throw TarqCoreException("Fatal model building error when getting A element, element_id = {:d}.", element);
  }
  return element_values[static_cast<std::size_t>(element)];
}

void LpMatrix::change_element(int element, double delta) {
  if (element < 0 || element >= elements) {
    throw TarqCoreException("Fatal model building error when changing A element, element_id = {:d}.", element);
  }
  // A coefficient that reaches 0 this way stays in both chains and in the count.
  element_values[static_cast<std::size_t>(element)] += delta;
}

int LpMatrix::new_row() {
  senses.push_back('E');
  right_hand_sides.push_back(0.0);
  ranges.push_back(0.0);
  first_row_elements.push_back(-1);
  // The old count is the position of the entries just pushed, so the first row is 0. Each per-row
  // array needs its push above, or later row numbers would address the wrong entries.
  return rows++;
}

int LpMatrix::new_column(int column_kind) {
  column_kinds.push_back(column_kind);
  costs.push_back(0.0);
  // With both bounds at 0 a new column is fixed at zero until a builder widens them.
  upper_bounds.push_back(0.0);
  lower_bounds.push_back(0.0);
  first_column_elements.push_back(-1);
  reference_values.push_back(0.0);
  column_types.push_back('C');
  return columns++;
}

int LpMatrix::add_sos(int n) {
  const int id = static_cast<int>(special_ordered_sets.size());
  // A negative n gives an empty member list. The id is the position in the vector and
  // add_sos_member uses it as an index, so sets must not be reordered or removed singly.
  special_ordered_sets.push_back({id, std::vector<std::int32_t>(static_cast<std::size_t>(std::max(n, 0)), -1)});
  return id;
}

void LpMatrix::add_sos_member(int set_id, int column) {
  if (set_id < 0 || static_cast<std::size_t>(set_id) >= special_ordered_sets.size()) {
    throw TarqCoreException("Fatal model building error when adding SOS member, sos_id = {:d}.", set_id);
  }
  check_var_id(column, "adding SOS member");
  special_ordered_sets[static_cast<std::size_t>(set_id)].members.push_back(column);
}

int lp_new_entry(LpMatrix& matrix, const LpKindDescriptor* kind) {
  if (kind == nullptr) return -1;
  // Only a column records its kind number in the matrix; new_row takes none, so a row's kind
  // cannot be read back from here.
  return kind->is_column ? matrix.new_column(kind->number) : matrix.new_row();
}

void lp_matrix_size_capacities(LpMatrix& matrix, const LpSizingInput& in) {
  // The last program serves as the guide only if all three of its counts are positive; otherwise
  // the estimate below applies. With 30000 packed rows, the row capacity becomes 150000.
  if (matrix.last_rows >= 1 && matrix.last_columns >= 1 && matrix.last_elements >= 1) {
    matrix.row_capacity = saturate(mul_sat(5, matrix.last_rows));
    matrix.column_capacity = saturate(mul_sat(5, matrix.last_columns));
    matrix.element_capacity = saturate(mul_sat(5, matrix.last_elements));
    return;
  }
  constexpr std::int64_t kFloor = 50000;
  // columns = S × T × (120 R + 270 + F H + 3 U + 3 V + M + C P)
  std::int64_t per_step = 270;
  per_step = add_sat(per_step, mul_sat(120, in.reservoirs));
  per_step = add_sat(per_step, mul_sat(in.thermal_segments, in.thermal_units));
  per_step = add_sat(per_step, mul_sat(3, in.tunnels));
  per_step = add_sat(per_step, mul_sat(3, in.rivers));
  per_step = add_sat(per_step, in.markets);
  // A contract without trade curve points still counts as one column per step, hence the lower
  // limit of 1.
  per_step = add_sat(per_step, mul_sat(in.contracts, std::max<std::int64_t>(in.trade_curve_points, 1)));
  // With 100 steps, 1 scenario, 10 reservoirs and nothing else, per_step is 270 + 1200 = 1470 and
  // the estimate 147000 columns. Small models, or a zero scenario count, end at the floor of
  // 50000.
  std::int64_t columns = std::max(mul_sat(mul_sat(in.scenarios, in.time_steps), per_step), kFloor);
  // rows = 2040 T + 120 (R + U)(T + 1) S
  const std::int64_t rows =
      std::max(add_sat(mul_sat(2040, in.time_steps),
                       mul_sat(mul_sat(mul_sat(120, add_sat(in.reservoirs, in.tunnels)), add_sat(in.time_steps, 1)),
                               in.scenarios)),
               kFloor);
  // Taken before the penalty columns are added, so these do not raise the coefficient estimate. In
  // the same example there are 204000 + 121200 = 325200 rows and 1470000 coefficients, and the
  // penalty columns lift the column estimate from 147000 to 797400.
  const std::int64_t elements = mul_sat(10, columns);
  if (in.universal_penalty_columns) columns = add_sat(columns, mul_sat(2, rows));
  matrix.row_capacity = saturate(rows);
  matrix.column_capacity = saturate(columns);
  matrix.element_capacity = saturate(elements);
}

// Leaves the capacities, the binary count and the last packed counts alone, so sizing still works
// after a clear.
void lp_matrix_clear(LpMatrix& m) {
  m.rows = m.columns = m.elements = 0;
  m.column_kinds.clear();
  m.costs.clear();
  m.upper_bounds.clear();
  m.lower_bounds.clear();
  m.first_column_elements.clear();
  m.reference_values.clear();
  m.column_types.clear();
  m.senses.clear();
  m.right_hand_sides.clear();
  m.ranges.clear();
  m.first_row_elements.clear();
  // The chain heads are already empty at this point, so the fills inside have nothing to write.
  lp_matrix_clear_elements(m);
  for (LpSpecialOrderedSet& set : m.special_ordered_sets) set.members.clear();
  m.special_ordered_sets.clear();
  m.empty_rows.clear();
}

void lp_matrix_clear_elements(LpMatrix& m) {
  m.elements = 0;
  m.element_rows.clear();
  m.element_columns.clear();
  m.next_in_row.clear();
  m.next_in_column.clear();
  m.element_values.clear();
  // When called on its own, this function keeps the rows and columns, so their heads must be
  // reset. A head left at 12 would send the next walk to entry 12 of an emptied array.
  std::fill(m.first_column_elements.begin(), m.first_column_elements.end(), -1);
  std::fill(m.first_row_elements.begin(), m.first_row_elements.end(), -1);
}

namespace {

void reserve_capacities(LpMatrix& m) {
  // A negative capacity is raised to 0 first, because the cast would turn it into an enormous
  // size.
  const auto columns = static_cast<std::size_t>(std::max(m.column_capacity, 0));
  const auto rows = static_cast<std::size_t>(std::max(m.row_capacity, 0));
  const auto elements = static_cast<std::size_t>(std::max(m.element_capacity, 0));
  m.column_kinds.reserve(columns);
  m.costs.reserve(columns);
  m.upper_bounds.reserve(columns);
  m.lower_bounds.reserve(columns);
  m.first_column_elements.reserve(columns);
  m.reference_values.reserve(columns);
  m.column_types.reserve(columns);
  m.senses.reserve(rows);
  m.right_hand_sides.reserve(rows);
  m.ranges.reserve(rows);
  m.first_row_elements.reserve(rows);
  m.element_rows.reserve(elements);
  m.element_columns.reserve(elements);
  m.next_in_row.reserve(elements);
  m.next_in_column.reserve(elements);
  m.element_values.reserve(elements);
  m.special_ordered_sets.reserve(columns / 2);
}

}  // namespace

void lp_matrix_reserve(LpMatrix& m) {
  // The reservation only spares reallocations while the program is built;
  // when the estimate is more than the machine can reserve, the vectors grow
  // on demand instead.
  try {
    // A failure midway leaves the arrays already handled with their new room, and the contents of
    // all of them unchanged.
    reserve_capacities(m);
  } catch (const std::bad_alloc&) {
  }
}

// The arrays keep their capacity: the next iteration builds a program of
// about the same size into them, and a copy to the exact size would touch
// the whole program once more only to give back room no page of which was
// ever touched.
void lp_matrix_pack(LpMatrix& m) {
  // A program without rows, columns or coefficients is not recorded, so the counts of the previous
  // one remain the guide for the next sizing.
  if (m.rows < 1 || m.columns < 1 || m.elements < 1) return;
  // Counted afresh because set_var_type keeps no tally; a type changed after packing shows up only
  // at the next pack.
  m.binaries = static_cast<std::int32_t>(
      std::count_if(m.column_types.begin(), m.column_types.end(), [](char t) { return t == 'B' || t == 'b'; }));
  m.last_rows = m.rows;
  m.last_columns = m.columns;
  m.last_elements = m.elements;
}

namespace {

// Walks one coefficient chain into the matrix's listing buffer.
const std::int32_t* list_chain(LpMatrix& m, int first, const LpStoreVector<std::int32_t>& next,
                               const LpStoreVector<std::int32_t>& target, int* count) {
  if (m.listing.capacity() < 10000) m.listing.reserve(10000);
  m.listing.clear();
  // A cell with duplicate coefficients is visited once for each, so its row or column number can
  // appear more than once in the listing.
  for (int e = first; e != -1; e = next[static_cast<std::size_t>(e)]) {
    m.listing.push_back(target[static_cast<std::size_t>(e)]);
  }
  *count = static_cast<int>(m.listing.size());
  // Added after the count is taken, so the end mark is not counted. For a column given
  // coefficients in row 2 and then row 5, the buffer holds 5, 2, -1 and the count is 2.
  m.listing.push_back(-1);
  return m.listing.data();
}

}  // namespace

const std::int32_t* lp_matrix_column_rows(LpMatrix& m, int column, int* count) {
  // The range test must come first because the next line indexes the chain heads directly.
  m.check_var_id(column, "listing the rows of a variable");
  return list_chain(m, m.first_column_elements[static_cast<std::size_t>(column)], m.next_in_column, m.element_rows,
                    count);
}

const std::int32_t* lp_matrix_row_columns(LpMatrix& m, int row, int* count) {
  m.check_row_id(row, "listing the columns of a row");
  // The link array and the target array must be of opposite kinds: following next_in_row while
  // reading element_rows would only repeat the row's own number.
  return list_chain(m, m.first_row_elements[static_cast<std::size_t>(row)], m.next_in_row, m.element_columns, count);
}
