// LpIndexRegistry: maps the address of an LP column or row (its kind and a
// tuple of integer index values) to its number in the LP matrix store, and
// creates the column or row the first time an address is added. Per kind it
// keeps one trie over the index tuple; each level is dense (indexed by the
// value) or sparse (sorted keys), as the kind's descriptor says.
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

// One slot of a trie level.
struct LpIndexEntry {
  enum State : std::int32_t { kInner = 0, kLeaf = 1, kEmpty = 2 };
  std::int32_t state = kEmpty;
  std::int32_t key = -1;   // the index value; in a dense node its position
  std::int32_t value = 0;  // leaf: column or row number; inner: child node id
};

// One level of one trie below one prefix of the tuple.
struct LpIndexNode {
  std::int32_t capacity = 0;  // entries allocated
  std::int32_t fill = 0;      // dense: highest value + 1; sparse: entries in use
  std::vector<LpIndexEntry> entries;
};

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
  struct KindTrie {
    std::int32_t root = -1;   // node id, -1 while the kind holds nothing
    std::int32_t depth = 0;   // tuple length of the stored tuples
  };

  const LpKindDescriptor& checked_kind(bool is_column, int kind) const;
  void check_tuple(const LpKindDescriptor& descriptor, std::span<const int> tuple, bool wildcards) const;
  const KindTrie& trie(bool is_column, int kind) const;
  KindTrie& trie(bool is_column, int kind);

  int lookup(int node, int x, LpStoreKind store) const;  // entry position or -1
  int insert(int node, int x, LpStoreKind store);        // position of a new entry
  int new_node(int x, LpStoreKind store);
  int build_chain(const LpKindDescriptor& descriptor, std::span<const int> tuple, int level, LpMatrix& matrix,
                  int& number);
  void query_level(int node, LpStoreKind store, std::span<const int> pattern, int level);
  void take_leaf(int number);

  std::array<const LpKindDescriptor*, kLpColumnKindCount> column_kinds_{};
  std::array<const LpKindDescriptor*, kLpRowKindCount> row_kinds_{};
  std::array<KindTrie, kLpColumnKindCount> column_tries_{};
  std::array<KindTrie, kLpRowKindCount> row_tries_{};
  std::vector<LpIndexNode> nodes_;
  int area_count_ = 1;

  // Working state of the last sparse lookup and of the query being built.
  mutable int insert_position_ = 0;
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
