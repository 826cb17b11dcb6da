// LpIndexRegistry: maps the address of an LP column or row (its kind and a
// tuple of integer index values) to its number in the LP matrix store, and
// creates the column or row the first time an address is added. Per kind it
// keeps one trie over the index tuple; each level is dense (indexed by the
// value) or sparse (sorted keys), as the kind's descriptor says.
//
// Every node of every trie lives in one store of 32-bit slots that a clear
// empties without freeing: the next iteration builds a program of about the
// same shape into memory that is already there, with no allocation per node.
//
// Conventions shared by every LP builder: -1 means not found, -4 means the
// tuple exists already, -6 in a query pattern matches any value, and the
// variadic forms of the system functions end their index values with -2.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/lp_store_memory.h"
#include "lp/lp_kinds.h"

class LpMatrix;

inline constexpr int kLpNotFound = -1;
inline constexpr int kLpExists = -4;
inline constexpr int kLpWildcard = -6;
inline constexpr int kLpTupleEnd = -2;
// A dense level holds an entry for every value below its highest one, so a
// value is refused from here on rather than sizing a node of that many
// entries (values are steps, scenarios and object numbers, far below).
inline constexpr int kLpDenseValueLimit = 1 << 24;

class LpIndexRegistry {
 public:
  LpIndexRegistry();

  // Column or row number of a tuple, or -1. Throws TarqCoreException for a
  // kind out of range or a tuple length the kind does not take.
  int find(bool is_column, int kind, std::span<const int> tuple) const;
  // Number of a new column or row for the tuple (created in the matrix
  // store); for an existing tuple -4 when only_new, else its number.
  int add(bool is_column, int kind, std::span<const int> tuple, bool only_new, LpMatrix& matrix);
  // Records {number, values at the -6 positions} of every tuple matching the
  // pattern, in ascending tuple order. The result count is at [-2] and the
  // wildcard count at [-1] of the returned pointer; valid until the next query.
  const std::int32_t* query(bool is_column, int kind, std::span<const int> pattern);
  // Empties every trie.
  void clear();

  const LpKindDescriptor& kind(bool is_column, int kind) const;
  // The tuple length of a kind as its stored tuples have it (the table's
  // length until a tuple of another accepted length is stored).
  int tuple_length(bool is_column, int kind) const;

  int area_count() const { return area_count_; }
  void set_area_count(int n) { area_count_ = n; }

  // Capacity and fill of the root node of a kind (0, 0 when it holds nothing)
  // and of the node reached by a tuple prefix; for inspection in tests.
  std::pair<int, int> node_shape(bool is_column, int kind, std::span<const int> prefix) const;

 private:
  // What add and find need of a kind, looked up once at construction.
  struct KindInfo {
    const LpKindDescriptor* descriptor = nullptr;
    std::int32_t tuple_length = 0;  // the one length the kind takes
    bool dense = true;
  };
  struct KindTrie {
    std::int32_t root = -1;   // node id, -1 while the kind holds nothing
    std::int32_t depth = 0;   // tuple length of the stored tuples
    // The node of the last level that the latest add reached, and the
    // values before it; -1 while there is none.
    std::int32_t last_level_node = -1;
    std::array<std::int32_t, kLpMaxTupleLength> last_prefix{};
  };
  // One level of one trie below one prefix of the tuple: a block of the slot
  // store. A dense node holds the entry of value v at slot v; a sparse node
  // holds its keys, sorted, in the block's first half and their entries in
  // the second. An entry is a child node id above the last level, a column
  // or row number at it, and -1 while empty. Capacities are powers of two.
  struct Node {
    std::int64_t offset = 0;    // first slot of the block
    std::int32_t capacity = 0;  // entries the block holds
    std::int32_t fill = 0;      // dense: highest value + 1; sparse: keys in use
  };

  const KindInfo& checked_kind(bool is_column, int kind) const;
  void check_tuple(const KindInfo& info, std::span<const int> tuple) const;
  void check_dense_values(const KindInfo& info, std::span<const int> tuple) const;
  [[noreturn]] void refuse_dense_values(const KindInfo& info, std::span<const int> tuple) const;
  const KindTrie& trie(bool is_column, int kind) const;
  KindTrie& trie(bool is_column, int kind);

  // Slot of value x's entry in a node, or -1.
  std::int64_t entry_slot(const Node& node, int x, bool dense) const;
  // Slot of value x's entry, made (empty) when missing.
  std::int64_t entry_slot_for_add(int node, int x, bool dense);
  std::int64_t made_entry_slot(int node, int x, bool dense);
  int sparse_position(const Node& node, int x) const;  // first key not below x
  int new_node(int x, bool dense);
  void grow(int node, int capacity, bool dense);
  std::int64_t take_block(int slot_count, bool dense);
  void remember_last_level(KindTrie& t, std::span<const int> tuple, int node);
  int new_chain(const KindInfo& info, std::span<const int> tuple, int level, LpMatrix& matrix, int& number);
  void query_level(int node, bool dense, std::span<const int> pattern, int level);
  void take_leaf(int number);

  std::array<KindInfo, kLpColumnKindCount> column_kinds_{};
  std::array<KindInfo, kLpRowKindCount> row_kinds_{};
  std::array<KindTrie, kLpColumnKindCount> column_tries_{};
  std::array<KindTrie, kLpRowKindCount> row_tries_{};
  LpStoreVector<Node> nodes_;
  LpStoreVector<std::int32_t> slots_;
  // Blocks left by nodes that grew, by the base-2 logarithm of their slot
  // count, for the next node of that size.
  std::array<std::vector<std::int64_t>, 32> free_blocks_;
  int area_count_ = 1;

  // Working state of the query being built.
  std::vector<std::int32_t> query_buffer_;  // [count, wildcards, records...]
  std::array<std::int32_t, kLpMaxTupleLength> record_{};
  int record_wildcards_ = 0;
};

class tarq_sys;

// ---- The system object's registry ----
//
// Every function takes the system object first and reaches the registry
// through its member lp_index, new columns and rows through lp_matrix, and
// records every column and row an add or get form returns in the LP
// catalogue. Misuse (a kind out of range, a tuple of a length the kind does
// not take, a variadic tuple without its closing -2, an add before any
// matrix store exists) throws TarqCoreException.

// Creates the registry with every kind empty and the area count 1; resets
// the row counters of the multi-object restrictions.
void lp_index_init(tarq_sys* system);
// Empties every trie (nothing without a registry), sets the matrix store's
// element count to 0 and resets the multi-object row counters.
void lp_index_clear(tarq_sys* system);
int lp_index_area_count(const tarq_sys* system);
void lp_index_set_area_count(tarq_sys* system, int n);

// The shared forms behind the variadic and array forms.
int lp_index_find(const tarq_sys* system, bool is_column, int kind, std::span<const int> tuple);
int lp_index_add(tarq_sys* system, bool is_column, int kind, std::span<const int> tuple, bool only_new);
const std::int32_t* lp_index_query(tarq_sys* system, bool is_column, int kind, std::span<const int> pattern);

namespace lp_index_detail {
// The values before the closing -2; throws when there is none.
std::span<const int> until_end_mark(std::span<const int> values, bool is_column, int kind);

template <typename... Values>
std::array<int, sizeof...(Values)> pack(Values... values) {
  static_assert((std::is_integral_v<Values> && ...), "LP index values are integers");
  return {static_cast<int>(values)...};
}
}  // namespace lp_index_detail

// Variadic forms: the kind, then the index values one by one, ended by -2:
// lp_index_add_row(sys, 51, t, s, u, -2).
template <typename... Values>
int lp_index_find_row(const tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_find(system, false, kind, lp_index_detail::until_end_mark(v, false, kind));
}
template <typename... Values>
int lp_index_add_row(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_add(system, false, kind, lp_index_detail::until_end_mark(v, false, kind), true);
}
template <typename... Values>
int lp_index_get_row(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_add(system, false, kind, lp_index_detail::until_end_mark(v, false, kind), false);
}
template <typename... Values>
int lp_index_find_var(const tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_find(system, true, kind, lp_index_detail::until_end_mark(v, true, kind));
}
template <typename... Values>
int lp_index_add_var(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_add(system, true, kind, lp_index_detail::until_end_mark(v, true, kind), true);
}
template <typename... Values>
int lp_index_get_var(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_add(system, true, kind, lp_index_detail::until_end_mark(v, true, kind), false);
}
// Queries: -6 matches any value. The result count is at [-2] and the
// wildcard count at [-1] of the returned pointer; valid until the next query.
template <typename... Values>
const std::int32_t* lp_index_query_vars(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_query(system, true, kind, lp_index_detail::until_end_mark(v, true, kind));
}
template <typename... Values>
const std::int32_t* lp_index_query_rows(tarq_sys* system, int kind, Values... values) {
  const auto v = lp_index_detail::pack(values...);
  return lp_index_query(system, false, kind, lp_index_detail::until_end_mark(v, false, kind));
}

// Array forms: exactly the kind's tuple length of values.
int lp_index_find_row_array(const tarq_sys* system, int kind, const int* values);
int lp_index_find_var_array(const tarq_sys* system, int kind, const int* values);
int lp_index_add_row_array(tarq_sys* system, int kind, const int* values);
// Query array forms: a pattern of 10 values; the positions holding -2 are
// not part of it.
const std::int32_t* lp_index_query_vars_array(tarq_sys* system, int kind, const int pattern[10]);
const std::int32_t* lp_index_query_rows_array(tarq_sys* system, int kind, const int pattern[10]);

// Row numbers of n consecutive steps from t0 of scenario s: the reservoir's
// storage rows (kind 0) while t is inside the horizon, then its time-delay
// row (kind 5) at the horizon's end when with_delay_row, else -1; the
// junction's balance rows (kind 51) inside the horizon, else -1.
std::vector<int> lp_reservoir_balance_rows(const tarq_sys* system, int reservoir, int t0, int s, int n,
                                           int with_delay_row);
std::vector<int> lp_junction_balance_rows(const tarq_sys* system, int junction, int t0, int s, int n);
