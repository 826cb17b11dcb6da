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
#include <utility>
#include <vector>

#include "engine/lp_kinds.h"

class LpMatrix;

inline constexpr int kLpNotFound = -1;
inline constexpr int kLpExists = -4;
inline constexpr int kLpWildcard = -6;
inline constexpr int kLpTupleEnd = -2;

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

// Creates the system object's LP index registry. Least form; completed with
// the LP index registry's system functions.
void lp_index_init(tarq_sys* system);
// Empties the registry (nothing without one) and sets the LP matrix element
// count to 0 when there is a matrix. Least form; completed with the LP index
// registry's system functions.
void lp_index_clear(tarq_sys* system);
