// Accessors of the LP kind descriptors.
#include "lp/lp_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/values/unit_codes.h"

namespace {

// Looks up constant kind descriptors by number and answers questions from them; nothing here keeps
// changeable state, so the calls need no order. Queries by number go through lp_kind, which turns
// a number outside the table into null, and the caller maps that null to its own neutral answer.
// Tuple lengths and dimension types also consult the list of row kinds built with another length
// than the table gives. Columns and rows are numbered apart, so a column kind must leave that
// lookup at once or it would match a row kind of the same number.
const LpBuiltTuple* built_tuple(const LpKindDescriptor& kind) {
  if (kind.is_column) return nullptr;
  for (const LpBuiltTuple& built : lp_built_row_tuples()) {
    if (built.row_kind == kind.number) return &built;
  }
  return nullptr;
}

void copy_text(char* out, std::size_t capacity, const char* text) {
  // The cut at capacity - 1 leaves room for the closing zero: with capacity 8, a text of ten
  // characters keeps its first seven. The capacity must be at least 1, because 0 would wrap
  // around.
  const std::size_t n = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace

const LpKindDescriptor* lp_kind(bool is_column, int kind) {
  const std::span<const LpKindDescriptor> table = is_column ? lp_column_kinds() : lp_row_kinds();
  if (kind < 0 || static_cast<std::size_t>(kind) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(kind)];
}

bool lp_column_kind_is_penalty(int kind) {
  const LpKindDescriptor* descriptor = lp_kind(true, kind);
  if (descriptor == nullptr || descriptor->description == nullptr) return false;
  std::string description(descriptor->description);
  // Works on a lower-cased copy so that the search ignores case. The lambda takes unsigned char
  // because std::tolower is undefined for negative char values.
  std::transform(description.begin(), description.end(), description.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return description.find("penalty") != std::string::npos || description.find("slack") != std::string::npos;
}

int lp_kind_tuple_length(const LpKindDescriptor& kind) {
  const LpBuiltTuple* built = built_tuple(kind);
  return built != nullptr ? built->tuple_length : kind.tuple_length;
}

bool lp_kind_accepts_tuple_length(const LpKindDescriptor& kind, int n) { return n == lp_kind_tuple_length(kind); }

std::span<const std::int32_t> lp_kind_dimension_types(const LpKindDescriptor& kind, int n) {
  // The table's length is tried first, so a kind with a second length answers for both. With table
  // length 3 and built length 4, n = 3 and n = 4 each give their own types and n = 5 gives none.
  if (n == kind.tuple_length) return {kind.dimension_types, static_cast<std::size_t>(n)};
  const LpBuiltTuple* built = built_tuple(kind);
  if (built != nullptr && n == built->tuple_length) {
    return {built->dimension_types, static_cast<std::size_t>(n)};
  }
  return {};
}

bool lp_kind_describe(const tarq_sys* /*system*/, int is_column, int kind, int n, char* description_out,
                      char* short_name_out, int* dimension_types_out) {
  const LpKindDescriptor* descriptor = lp_kind(is_column != 0, kind);
  if (descriptor == nullptr) return false;
  copy_text(description_out, 52, descriptor->description);
  copy_text(short_name_out, 8, descriptor->short_name);
  // An n that fits neither length yields an empty span: the texts are still copied, no type is
  // written and the result is true.
  const std::span<const std::int32_t> types = lp_kind_dimension_types(*descriptor, n);
  std::copy(types.begin(), types.end(), dimension_types_out);
  return true;
}

const char* lp_index_row_kind_description(const tarq_sys* /*system*/, int row_kind) {
  const LpKindDescriptor* descriptor = lp_kind(false, row_kind);
  return descriptor != nullptr ? descriptor->description : "";
}

int lp_index_row_kind_unit(const tarq_sys* /*system*/, int row_kind) {
  const LpKindDescriptor* descriptor = lp_kind(false, row_kind);
  return descriptor != nullptr ? descriptor->unit : unit::NONE;
}

int lp_index_var_kind_unit(const tarq_sys* /*system*/, int column_kind) {
  const LpKindDescriptor* descriptor = lp_kind(true, column_kind);
  return descriptor != nullptr ? descriptor->unit : unit::NONE;
}

const char* lp_index_var_kind_short_name(const LpIndexRegistry* /*registry*/, int column_kind) {
  const LpKindDescriptor* descriptor = lp_kind(true, column_kind);
  return descriptor != nullptr ? descriptor->short_name : "";
}
