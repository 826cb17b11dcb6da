// Readable index texts of the LP program for the lp_model object: the value
// list of every dimension type, and the refresh of the object's program
// attributes from the program just built.
#pragma once

#include <string>
#include <vector>

class tarq_lp_model;
class LpModelView;
class LpMatrix;
class LpIndexRegistry;
class LpCatalogue;
class tarq_sys;

// The index values of one dimension type and one readable text per value.
struct LpDimensionValues {
  std::vector<int> values;  // ascending
  std::vector<std::string> texts;
};

// The value list of dimension type `code` for the model; empty for the types
// that have none. `matrix_rows` is the row count of the matrix store.
LpDimensionValues lp_dimension_values(int code, const LpModelView& view, int matrix_rows);

// Refreshes the program attributes of the lp_model object (coefficients,
// bounds, costs, senses, binaries, kinds and index tuples of columns and
// rows, and the readable index texts) from the current program.
void lp_describe_indices(tarq_lp_model& model, const LpMatrix& matrix, LpIndexRegistry& registry,
                         const LpCatalogue& catalogue, const LpModelView& view);

// The same over the system object's matrix store, registry, catalogue and
// model; without a matrix store the program is empty.
void lp_describe_indices(tarq_lp_model& model, tarq_sys& system);

// Replaces "x" with the column values and "dual" with the row duals.
void lp_model_set_solution(tarq_lp_model& model, int n_columns, const double* column_values, int n_rows,
                           const double* row_duals);
