// tarq_lp_model: construction of the kind lists and the host's added columns
// and rows.
#include "records/lp_model.h"

#include "core/lp_catalogue.h"
#include "core/tarq_core_exception.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"

namespace {

// Fills names, start, count and the concatenated dimension types of one table.
void list_kinds(std::span<const LpKindDescriptor> kinds, std::vector<std::string>& names,
                std::vector<std::string>* short_names, std::vector<int>& beg, std::vector<int>& cnt,
                std::vector<int>& val, std::int32_t& total) {
  names.resize(kinds.size());
  if (short_names != nullptr) short_names->resize(kinds.size());
  beg.resize(kinds.size());
  cnt.resize(kinds.size());
  total = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    names[k] = kinds[k].description;
    if (short_names != nullptr) (*short_names)[k] = kinds[k].short_name;
    cnt[k] = kinds[k].tuple_length;
    // Each block starts where the previous one ended, so tuple lengths 2, 3, 1 give starts 0, 2, 5
    // and a total of 6.
    beg[k] = k == 0 ? 0 : beg[k - 1] + cnt[k - 1];
    total += cnt[k];
  }
  // The value list must reach its full length before the second loop, which copies through
  // iterators and cannot grow it.
  val.assign(static_cast<std::size_t>(total), 0);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    std::copy(kinds[k].dimension_types, kinds[k].dimension_types + cnt[k], val.begin() + beg[k]);
  }
}

// A tuple of exactly kLpMaxTupleLength values still passes.
bool too_long(const std::vector<int>& index) { return index.size() > static_cast<std::size_t>(kLpMaxTupleLength); }

}  // namespace

// Flattens the column and row kind tables into the model's parallel vectors. Row kinds pass null
// for the short names, so those are filled for columns alone.
tarq_lp_model::tarq_lp_model(const tarq_sys* /*system*/) : CoreObject("lp_model") {
  list_kinds(lp_column_kinds(), var_type_names, &var_type_abbrev, var_type_index_type_beg, var_type_index_type_cnt,
             var_type_index_type_val, var_type_index_type_total);
  list_kinds(lp_row_kinds(), row_type_names, nullptr, row_type_index_type_beg, row_type_index_type_cnt,
             row_type_index_type_val, row_type_index_type_total);
  index_type_names.resize(kLpDimensionTypeCount);
  for (int code = 0; code < kLpDimensionTypeCount; ++code) {
    const char* name = lp_dimension_type_name(code);
    // A code without a name keeps an empty string, so that the position in the list stays equal to
    // the code.
    if (name != nullptr) index_type_names[static_cast<std::size_t>(code)] = name;
  }
}

// Adds one column from the add_var_* fields. The length check comes first, so an overlong index
// tuple is refused before the registry, catalogue or matrix has changed.
void tarq_lp_model::add_var(LpProgram program) {
  if (too_long(add_var_index)) {
    throw TarqCoreException("The size of add_var_index cannot be larger than {:d}", kLpMaxTupleLength);
  }
  // The registry hands out the column number, and the catalogue entry and the matrix bounds must
  // both use that same number.
  const int column = program.registry.add(true, add_var_type, add_var_index, false, program.matrix);
  program.catalogue.register_entry(true, add_var_type, column, add_var_index);
  program.matrix.set_column(column, add_var_cc, add_var_ub, add_var_lb);
  if (add_var_bin != 0) program.matrix.set_var_type(column, 'B');
  add_var_last = column;
  // The binary flag holds for one call only and must be set again before each binary column. The
  // other add_var_* inputs keep their values.
  add_var_bin = 0;
}

void tarq_lp_model::add_row(LpProgram program) {
  if (too_long(add_row_index)) {
    throw TarqCoreException("The size of add_row_index cannot be larger than {:d}", kLpMaxTupleLength);
  }
  const int row = program.registry.add(false, add_row_type, add_row_index, false, program.matrix);
  program.catalogue.register_entry(false, add_row_type, row, add_row_index);
  if (add_row_variables.empty() || add_row_coeff.empty() || add_row_variables.size() != add_row_coeff.size()) {
    throw TarqCoreException("Either add_row_variables or add_row_coeff is empty or they do not have equal size");
  }
  // The two lists are parallel: coefficient i belongs to the column number at position i.
  for (std::size_t i = 0; i < add_row_variables.size(); ++i) {
    program.matrix.set_element(row, add_row_variables[i], add_row_coeff[i]);
  }
  program.matrix.set_rhs(row, add_row_rhs);
  // Sense 0 is an equality, 1 is greater-or-equal and -1 is less-or-equal. Another value makes no
  // call, so the row keeps the sense it already has in the matrix.
  switch (add_row_sense) {
    case 0: program.matrix.set_row_sense(row, 'E'); break;
    case 1: program.matrix.set_row_sense(row, 'G'); break;
    case -1: program.matrix.set_row_sense(row, 'L'); break;
    default: break;
  }
  add_row_last = row;
}
