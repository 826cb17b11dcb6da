// tarq_lp_model: the object "lp_model" through which a host reads and changes
// the linear program of the system. It selects the run mode of "start sim"
// (normal, build only, solve only), publishes the LP kinds and dimension
// types, and after a build or "reset lp_model" the matrix, bounds, costs,
// senses, index tuples and readable index texts of the program; after a
// solve its solution and duals. Its add_* input members describe one extra
// column or row that "set lp_var" and "set lp_row" add to the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_object.h"

class tarq_sys;
class LpIndexRegistry;
class LpMatrix;
class LpCatalogue;

// Run mode of "start sim", held as a 32-bit integer attribute.
enum LPSimMode : std::int32_t {
  kLpSimNormal = 0,     // build and solve
  kLpSimBuildOnly = 1,  // build the program and describe it, no solve
  kLpSimSolveOnly = 2,  // solve the program built before
};

// The three LP structures of one system that the object works on.
struct LpProgram {
  LpIndexRegistry& registry;
  LpMatrix& matrix;
  LpCatalogue& catalogue;
};

class tarq_lp_model : public CoreObject {
 public:
  // Fills the kind and dimension-type lists from the table of LP kinds.
  explicit tarq_lp_model(const tarq_sys* system = nullptr);

  std::string_view type_name() const override { return "lp_model"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  // Adds or updates the column described by the add_var members and stores
  // its number in add_var_last. Throws TarqCoreException for more than 10
  // index values, a kind that is not a column kind, a tuple length the kind
  // does not take, bounds in the wrong order, or before any program exists.
  void add_var(tarq_sys* system);
  void add_var(LpProgram program);
  // Adds or updates the row described by the add_row members and stores its
  // number in add_row_last; the same checks, plus equal non-empty variable
  // and coefficient lists (the row stays created when they differ).
  void add_row(tarq_sys* system);
  void add_row(LpProgram program);

  LPSimMode sim_mode = kLpSimNormal;

  // Column kinds: description, short name, and the dimension types of each
  // kind at [beg, beg + cnt) of var_type_index_type_val.
  std::vector<std::string> var_type_names;
  std::vector<std::string> var_type_abbrev;
  std::vector<int> var_type_index_type_beg;
  std::vector<int> var_type_index_type_cnt;
  std::vector<int> var_type_index_type_val;
  std::int32_t var_type_index_type_total = 0;
  // Row kinds, the same way (no short names).
  std::vector<std::string> row_type_names;
  std::vector<int> row_type_index_type_beg;
  std::vector<int> row_type_index_type_cnt;
  std::vector<int> row_type_index_type_val;
  std::int32_t row_type_index_type_total = 0;
  // Name of dimension type code c at position c (57 names, 33 empty).
  std::vector<std::string> index_type_names;
  // Readable texts and values of each dimension type's index values, type k
  // at [beg[k], beg[k] + cnt[k]).
  std::vector<std::string> index_type_desc_val;
  std::vector<int> index_type_desc_beg;
  std::vector<int> index_type_desc_cnt;
  std::vector<int> index_type_desc_index;

  // The program as last described: coefficients in coordinate form, rows,
  // columns, solution and duals, and the index tuple of every column and row.
  std::vector<double> AA;
  std::vector<int> Irow;
  std::vector<int> Jcol;
  std::vector<double> rhs;
  std::vector<int> sense;  // -1 'L', 1 'G', -2 'R', 0 otherwise
  std::vector<double> ub;
  std::vector<double> lb;
  std::vector<double> cc;
  std::vector<int> bin;  // 1 for a column of type 'B'
  std::vector<double> x;
  std::vector<double> dual;
  std::vector<int> var_type;
  std::vector<int> var_index_beg;
  std::vector<int> var_index_cnt;
  std::vector<int> var_index_val;
  std::vector<int> row_type;
  std::vector<int> row_index_beg;
  std::vector<int> row_index_cnt;
  std::vector<int> row_index_val;
  std::int32_t n_columns = 0;
  std::int32_t n_rows = 0;
  std::int32_t n_elements = 0;

  // The column or row that "set lp_var" and "set lp_row" add.
  std::vector<int> add_var_index;
  std::vector<int> add_row_index;
  std::vector<int> add_row_variables;  // column numbers
  std::vector<double> add_row_coeff;
  std::int32_t add_row_type = 0;  // a row kind number
  double add_row_rhs = 0.0;
  std::int32_t add_row_sense = 0;  // 0 'E', 1 'G', -1 'L'; others keep the sense
  std::int32_t add_row_last = 0;
  std::int32_t add_var_type = 0;  // a column kind number
  double add_var_ub = 0.0;
  double add_var_lb = 0.0;
  double add_var_cc = 0.0;
  std::int32_t add_var_bin = 0;  // non-zero makes the column binary, once
  std::int32_t add_var_last = 0;
};
