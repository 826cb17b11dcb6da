// Attributes of the object type "lp_model": the linear program as attributes.
#include "attributes/catalogue/attribute_catalogue.h"

#include <iterator>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/lp_model.h"

namespace {

using namespace catalogue;
using C = tarq_lp_model;

// clang-format off
constexpr AttributeRow kLpModelAttributes[] = {
    {"int",          "sim_mode",                "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::sim_mode>(),                NO_FLAG, "Run mode, stored as an LPSimMode: 0 normal, 1 build, 2 solve."},
    {"string_array", "var_type_names",          "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type_names>(),          NO_FLAG, "LP description: var type names."},
    {"string_array", "var_type_abbrev",         "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type_abbrev>(),         NO_FLAG, "LP description: var type abbrev."},
    {"int_array",    "var_type_index_type_beg", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type_index_type_beg>(), NO_FLAG, "LP description: var type index type beg."},
    {"int_array",    "var_type_index_type_cnt", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type_index_type_cnt>(), NO_FLAG, "LP description: var type index type cnt."},
    {"int_array",    "var_type_index_type_val", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type_index_type_val>(), NO_FLAG, "LP description: var type index type val."},
    {"string_array", "row_type_names",          "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_type_names>(),          NO_FLAG, "LP description: row type names."},
    {"int_array",    "row_type_index_type_beg", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_type_index_type_beg>(), NO_FLAG, "LP description: row type index type beg."},
    {"int_array",    "row_type_index_type_cnt", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_type_index_type_cnt>(), NO_FLAG, "LP description: row type index type cnt."},
    {"int_array",    "row_type_index_type_val", "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_type_index_type_val>(), NO_FLAG, "LP description: row type index type val."},
    {"string_array", "index_type_names",        "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::index_type_names>(),        NO_FLAG, "LP description: index type names."},
    {"int_array",    "index_type_desc_beg",     "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::index_type_desc_beg>(),     NO_FLAG, "LP description: index type desc beg."},
    {"int_array",    "index_type_desc_cnt",     "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::index_type_desc_cnt>(),     NO_FLAG, "LP description: index type desc cnt."},
    {"int_array",    "index_type_desc_index",   "internal", unit::NONE, unit::NONE, OUTPUT, "15.2.0.0", "", false, member<&C::index_type_desc_index>(),   NO_FLAG, "LP description: index type desc index."},
    {"string_array", "index_type_desc_val",     "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::index_type_desc_val>(),     NO_FLAG, "LP description: index type desc val."},
    {"double_array", "AA",                      "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::AA>(),                      NO_FLAG, "Coefficients of the matrix, one per element."},
    {"int_array",    "Irow",                    "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::Irow>(),                    NO_FLAG, "Row of each matrix element."},
    {"int_array",    "Jcol",                    "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::Jcol>(),                    NO_FLAG, "Column of each matrix element."},
    {"double_array", "rhs",                     "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::rhs>(),                     NO_FLAG, "Right-hand side of each row."},
    {"int_array",    "sense",                   "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::sense>(),                   NO_FLAG, "Sense of each row: -1 less-or-equal, 1 greater-or-equal, 0 equality."},
    {"double_array", "ub",                      "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::ub>(),                      NO_FLAG, "Upper bound of each column."},
    {"double_array", "lb",                      "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::lb>(),                      NO_FLAG, "Lower bound of each column."},
    {"double_array", "cc",                      "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::cc>(),                      NO_FLAG, "Objective coefficient of each column."},
    {"int_array",    "bin",                     "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::bin>(),                     NO_FLAG, "1 for each binary column."},
    {"double_array", "x",                       "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::x>(),                       NO_FLAG, "Solution value of each column."},
    {"double_array", "dual",                    "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::dual>(),                    NO_FLAG, "Dual value of each row."},
    {"int_array",    "var_type",                "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_type>(),                NO_FLAG, "LP description: var type."},
    {"int_array",    "var_index_beg",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_index_beg>(),           NO_FLAG, "LP description: var index beg."},
    {"int_array",    "var_index_cnt",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_index_cnt>(),           NO_FLAG, "LP description: var index cnt."},
    {"int_array",    "var_index_val",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::var_index_val>(),           NO_FLAG, "LP description: var index val."},
    {"int_array",    "row_type",                "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_type>(),                NO_FLAG, "LP description: row type."},
    {"int_array",    "row_index_beg",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_index_beg>(),           NO_FLAG, "LP description: row index beg."},
    {"int_array",    "row_index_cnt",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_index_cnt>(),           NO_FLAG, "LP description: row index cnt."},
    {"int_array",    "row_index_val",           "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::row_index_val>(),           NO_FLAG, "LP description: row index val."},
    {"int",          "add_row_type",            "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_type>(),            NO_FLAG, "Row kind of the row to add."},
    {"int_array",    "add_row_index",           "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_index>(),           NO_FLAG, "Index values of the row to add, at most 10."},
    {"int_array",    "add_row_variables",       "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_variables>(),       NO_FLAG, "Column numbers of the row's coefficients; as many as add_row_coeff and not empty."},
    {"double_array", "add_row_coeff",           "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_coeff>(),           NO_FLAG, "The coefficients."},
    {"double",       "add_row_rhs",             "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_rhs>(),             NO_FLAG, "Right-hand side of the row to add."},
    {"int",          "add_row_sense",           "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_row_sense>(),           NO_FLAG, "0 equality, 1 greater-or-equal, -1 less-or-equal; any other value leaves the sense unset."},
    {"int",          "add_row_last",            "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::add_row_last>(),            NO_FLAG, "Number of the row last added."},
    {"int",          "add_var_type",            "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_type>(),            NO_FLAG, "Variable kind of the column to add."},
    {"int_array",    "add_var_index",           "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_index>(),           NO_FLAG, "Index values of the column to add, at most 10."},
    {"double",       "add_var_ub",              "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_ub>(),              NO_FLAG, "Upper bound of the column to add."},
    {"double",       "add_var_lb",              "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_lb>(),              NO_FLAG, "Lower bound of the column to add."},
    {"double",       "add_var_cc",              "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_cc>(),              NO_FLAG, "Objective coefficient of the column to add."},
    {"int",          "add_var_bin",             "internal", unit::NONE, unit::NONE, INPUT,  "14.1.0.0", "", false, member<&C::add_var_bin>(),             NO_FLAG, "Non-zero makes the added column binary; set back to 0 once the column is added."},
    {"int",          "add_var_last",            "internal", unit::NONE, unit::NONE, OUTPUT, "14.1.0.0", "", false, member<&C::add_var_last>(),            NO_FLAG, "Number of the column last added."},
};
// clang-format on
static_assert(std::size(kLpModelAttributes) == 48);
// Runs at compile time over the finished table, so rows that break the catalogue's rules stop the
// build instead of failing at registration. It works together with the count above: the count
// notices a row lost or added by accident, whatever its content, while this check reads the rows
// themselves. Adding an attribute on purpose therefore means changing 48 in the same edit. Both
// checks need the table to stay constexpr, so a row may hold only values known at compile time.
static_assert(rows_are_consistent(kLpModelAttributes));

}  // namespace

// Makes the linear program reachable through attributes. The matrix is held as parallel arrays:
// element k has the coefficient AA[k], in row Irow[k] and column Jcol[k]. So AA[k] = 2.5, Irow[k]
// = 3 and Jcol[k] = 7 put 2.5 at row 3, column 7. The arrays rhs, sense and dual go by row, and
// ub, lb, cc, bin and x by column. With sense -1 and rhs 100, for example, the row reads "at most
// 100". Changing the order of one array alone would break these pairings.
void TARQ_register_lp_model_attributes(TypeRegistries* lib) {
  TARQ_register_attribute_block(lib, "lp_model", 0, kLpModelAttributes);
}
