// LP kinds: the constant descriptors of the 230 column kinds and the 337 row
// kinds of the linear program. Each kind names its quantity, the dimension
// type of every position of its index tuple, its unit and how the LP index
// registry stores its tuples (dense or sparse levels).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lp/lp_dimension_types.h"

class tarq_sys;
class LpIndexRegistry;

// How the index registry stores the tuples of a kind; the same at every level.
enum class LpStoreKind : std::int32_t { kDense, kSparse };

inline constexpr int kLpColumnKindCount = 230;
inline constexpr int kLpRowKindCount = 337;
// Longest index tuple any caller may pass (the table itself uses at most 7).
inline constexpr int kLpMaxTupleLength = 10;

struct LpKindDescriptor {
  std::int32_t is_column;     // 1 column kind, 0 row kind
  std::int32_t number;        // kind number, columns and rows numbered apart
  const char* description;    // at most 51 characters
  const char* short_name;     // at most 7 characters; "C" for most row kinds
  std::int32_t tuple_length;  // number of index values
  std::int32_t dimension_types[kLpMaxTupleLength];  // 0 from tuple_length on
  LpStoreKind store;
  std::int32_t unit;  // unit code of the quantity
};

// The tables, indexed by kind number.
std::span<const LpKindDescriptor> lp_column_kinds();
std::span<const LpKindDescriptor> lp_row_kinds();

// The descriptor of a kind, or null for a number that is no kind.
const LpKindDescriptor* lp_kind(bool is_column, int kind);

// Three row kinds are built with a tuple of another length than the table
// lists: "rsv dynamic level limit" (39) without its time step (the same
// tuple as its penalty column), and the thermal minimum up and down time
// kinds (241, 244) with a fourth value that is always 0. The index registry
// follows the builders.
struct LpBuiltTuple {
  std::int32_t row_kind;
  std::int32_t tuple_length;
  std::int32_t dimension_types[kLpMaxTupleLength];
};
std::span<const LpBuiltTuple> lp_built_row_tuples();

// Whether a column kind lets rows break at a cost, a penalty or a slack (its
// description names one): its columns are no decisions of a plan but what
// carries a row the plan cannot keep. False for a number that is no column
// kind.
bool lp_column_kind_is_penalty(int kind);

// The length of the tuples the index registry stores for a kind: the
// builders' length for the three kinds above, else the table's.
int lp_kind_tuple_length(const LpKindDescriptor& kind);
// Whether n is that length.
bool lp_kind_accepts_tuple_length(const LpKindDescriptor& kind, int n);

// The dimension types of a tuple of n values of a kind: the table's types when
// n is the table's length, else those of the builders' length where a kind
// has one; empty for any other n.
std::span<const std::int32_t> lp_kind_dimension_types(const LpKindDescriptor& kind, int n);

// Copies the description and short name of a kind and the dimension types of
// a tuple of n values. The caller's buffers hold at least 52 and 8 characters
// and n types. Returns false (copying nothing) for a number that is no kind.
bool lp_kind_describe(const tarq_sys* system, int is_column, int kind, int n, char* description_out,
                      char* short_name_out, int* dimension_types_out);

// Descriptor accessors by kind number; an unknown kind gives "" or -1.
const char* lp_index_row_kind_description(const tarq_sys* system, int row_kind);
int lp_index_row_kind_unit(const tarq_sys* system, int row_kind);
int lp_index_var_kind_unit(const tarq_sys* system, int column_kind);
const char* lp_index_var_kind_short_name(const LpIndexRegistry* registry, int column_kind);
// The column kind of a column's recorded kind code, which is the code itself.
constexpr int lp_index_var_kind_of_code(int code) { return code; }
