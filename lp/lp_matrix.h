// LpMatrix: the linear program while it is built. One entry per row (sense,
// right-hand side, range), one per column (kind, cost, bounds, type,
// reference value) and the non-zero coefficients, each chained into a list
// per row and a list per column (newest first). Every setter and getter
// checks its row or column number and throws TarqCoreException
// "Fatal model building error when <action>, row_id = <n>." (or var_id) for a
// number out of range, before it changes anything.
#pragma once

#include <cstdint>
#include <vector>

#include "core/lp_store_memory.h"

struct LpKindDescriptor;
class tarq_sys;

struct LpSpecialOrderedSet {
  std::int32_t id;
  std::vector<std::int32_t> members;
};

class LpMatrix {
 public:
  // The first ten counters in this order: the solver plug-in reads rows,
  // columns and elements from the first, third and fifth.
  std::int32_t rows = 0;
  std::int32_t row_capacity = 0;
  std::int32_t columns = 0;
  std::int32_t column_capacity = 0;
  std::int32_t elements = 0;
  std::int32_t element_capacity = 0;
  std::int32_t binaries = 0;  // columns of type 'B' or 'b', counted by the pack step
  std::int32_t last_rows = 0;
  std::int32_t last_columns = 0;
  std::int32_t last_elements = 0;

  LpStoreVector<std::int32_t> column_kinds;
  LpStoreVector<double> costs;
  LpStoreVector<double> upper_bounds;
  LpStoreVector<double> lower_bounds;
  LpStoreVector<std::int32_t> first_column_elements;  // newest coefficient, -1 none
  LpStoreVector<double> reference_values;
  LpStoreVector<char> senses;  // 'L', 'G', 'E'
  LpStoreVector<double> right_hand_sides;
  LpStoreVector<double> ranges;
  LpStoreVector<std::int32_t> first_row_elements;  // newest coefficient, -1 none
  LpStoreVector<std::int32_t> element_rows;
  LpStoreVector<std::int32_t> element_columns;
  LpStoreVector<std::int32_t> next_in_row;     // next older coefficient of the row, -1 at the end
  LpStoreVector<std::int32_t> next_in_column;  // next older coefficient of the column, -1 at the end
  LpStoreVector<double> element_values;
  LpStoreVector<char> column_types;  // 'C' continuous, 'B' binary
  std::vector<LpSpecialOrderedSet> special_ordered_sets;
  // Result of the last row or column listing (lp_matrix_column_rows ...).
  std::vector<std::int32_t> listing;
  // Rows a builder leaves without coefficients on purpose; the program
  // check (lp_check) accepts them.
  std::vector<std::int32_t> empty_rows;

  // Range tests alone; the action names the operation in the exception text.
  void check_row_id(int row, const char* action) const {
    if (row < 0 || row >= rows) throw_bad_row(row, action);
  }
  void check_var_id(int column, const char* action) const {
    if (column < 0 || column >= columns) throw_bad_column(column, action);
  }
  // The entry of `row` (`column`) in a per-row (per-column) vector, after the
  // range test; const where the vector is.
  template <typename Values>
  auto& row_value(Values& values, int row, const char* action) const {
    check_row_id(row, action);
    return values[static_cast<std::size_t>(row)];
  }
  template <typename Values>
  auto& column_value(Values& values, int column, const char* action) const {
    check_var_id(column, action);
    return values[static_cast<std::size_t>(column)];
  }

  // Rows.
  char get_constraint_type(int row) const;
  char get_row_sense(int row) const;
  void set_row_sense(int row, char sense);
  double get_rhs(int row) const;
  void set_rhs(int row, double value);
  void add_to_rhs(int row, double value);
  double get_range(int row) const;
  void set_range(int row, double value);

  // Columns.
  char get_var_type(int column) const;
  void set_var_type(int column, char type);
  double get_ub(int column) const;
  void set_ub(int column, double value);
  double get_lb(int column) const;
  void set_lb(int column, double value);
  double get_cost(int column) const;
  void set_cost(int column, double value);
  void add_to_cost(int column, double value);
  double get_ref_value(int column) const;
  void set_ref_value(int column, double value);
  int first_column_element(int column) const;
  // Sets cost, upper and lower bound; refuses lower > upper first.
  void set_column(int column, double cost, double upper, double lower);

  // Coefficients. add_element appends (a second coefficient of one cell is
  // kept beside the first); set_element replaces the newest of the cell.
  void add_element(int row, int column, double value);
  void set_element(int row, int column, double value);
  double find_element(int row, int column) const;
  int find_element_id(int row, int column) const;  // no range check; -1 none
  double get_element(int element) const;
  void change_element(int element, double delta);

  // Growth: a new row ('E', rhs 0, range 0) or column (the kind, cost 0,
  // bounds 0, reference 0, type 'C'); returns its number.
  int new_row();
  int new_column(int column_kind);

  // Special ordered sets: a set of n members preset to -1, id = position.
  int add_sos(int n);
  void add_sos_member(int set_id, int column);

 private:
  [[noreturn]] static void throw_bad_row(int row, const char* action);
  [[noreturn]] static void throw_bad_column(int column, const char* action);
  int find_in_column_chain(int row, int column) const;
};

// new_row for a row kind, new_column with the kind number for a column kind,
// -1 without a descriptor; the index registry calls it when it makes a leaf.
int lp_new_entry(LpMatrix& matrix, const LpKindDescriptor* kind);

// Capacity estimate of the first program of a run (before any was packed).
struct LpSizingInput {
  std::int64_t time_steps = 0;         // T
  std::int64_t scenarios = 0;          // S
  std::int64_t reservoirs = 0;         // R
  std::int64_t tunnels = 0;            // U
  std::int64_t rivers = 0;             // V
  std::int64_t markets = 0;            // M
  std::int64_t thermal_units = 0;      // H
  std::int64_t thermal_segments = 10;  // F: "n_segments" of the first thermal unit
  std::int64_t contracts = 0;          // C
  std::int64_t trade_curve_points = 1; // P: most points of any contract trade curve
  bool universal_penalty_columns = false;
};

// Sets the capacities for a new iteration: five times the last packed
// program, or the estimate. 64-bit arithmetic, saturated at the int32 range.
void lp_matrix_size_capacities(LpMatrix& matrix, const LpSizingInput& input);
// Sizes and empties the store for a new iteration (capacities from the last
// packed program or estimated from the system's model); returns 0, or the
// kind of pending message 1407 when the system has no time axis.
int TARQ_size_lp_matrix(LpMatrix& matrix, tarq_sys& system);
// Starts an empty program on the system's time axis with nothing of an
// earlier one: no index or catalogue entry, a new store sized for the model.
// Returns TARQ_size_lp_matrix's status. Builders called outside a run (tests,
// benchmarks) start from it.
int lp_start_empty_program(tarq_sys& system);
// The sizing input of the system's model.
LpSizingInput lp_sizing_input(const tarq_sys& system);
// Empties every vector and set, keeping reserved memory; counts become 0.
void lp_matrix_clear(LpMatrix& matrix);
// Removes every coefficient: the element count becomes 0, the coefficient
// vectors empty and every row and column chain ends at once (-1), so that
// no lookup finds a coefficient of an earlier program.
void lp_matrix_clear_elements(LpMatrix& matrix);
// Reserves the capacities set by the sizing.
void lp_matrix_reserve(LpMatrix& matrix);
// Records the packed counts (and the binary columns) before a solve; the
// arrays keep their capacity for the next program.
void lp_matrix_pack(LpMatrix& matrix);

// The rows in which a column has coefficients (or the columns of a row),
// newest first, ended by -1; count excludes the -1. The buffer belongs to
// the matrix and stays valid until the next listing.
const std::int32_t* lp_matrix_column_rows(LpMatrix& matrix, int column, int* count);
const std::int32_t* lp_matrix_row_columns(LpMatrix& matrix, int row, int* count);
const std::int32_t* lp_matrix_column_rows(tarq_sys& system, int column, int* count);
const std::int32_t* lp_matrix_row_columns(tarq_sys& system, int row, int* count);
