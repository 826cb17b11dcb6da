// LpIndexRegistry: per-kind tries of dense and sparse levels in one slot store.
#include "lp/lp_index_registry.h"

#include <algorithm>
#include <bit>

#include "core/tarq_core_exception.h"
#include "lp/lp_matrix.h"

namespace {

constexpr std::int32_t kEmptyEntry = -1;
// A sparse node starts with room for this many keys.
constexpr int kFirstSparseCapacity = 2;

const char* kind_word(bool is_column) { return is_column ? "variable" : "row"; }

// Slots of a node's block: one per entry, and one more per key when sparse.
int block_slots(int capacity, bool dense) { return dense ? capacity : 2 * capacity; }

// Capacity of a node that must hold `entries` entries (a power of two).
int capacity_for(int entries) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(entries, 1)))); }

std::size_t at(std::int64_t slot) { return static_cast<std::size_t>(slot); }

// A value a dense level can hold: 0 up to below kLpDenseValueLimit.
inline bool is_dense_value(int x) { return x >= 0 && x < kLpDenseValueLimit; }

}  // namespace

LpIndexRegistry::LpIndexRegistry() {
  const auto register_kinds = [](std::span<const LpKindDescriptor> table, auto& infos) {
    for (const LpKindDescriptor& descriptor : table) {
      infos[static_cast<std::size_t>(descriptor.number)] = {&descriptor, lp_kind_tuple_length(descriptor),
                                                             descriptor.store == LpStoreKind::kDense};
    }
  };
  register_kinds(lp_column_kinds(), column_kinds_);
  register_kinds(lp_row_kinds(), row_kinds_);
  query_buffer_.assign(2, 0);
}

// The lookups below run on every add and find. They are declared inline: a
// member defined out of line in a shared library is otherwise called, never
// inlined, since another library could replace it.
inline const LpIndexRegistry::KindInfo& LpIndexRegistry::checked_kind(bool is_column, int kind) const {
  const int count = is_column ? kLpColumnKindCount : kLpRowKindCount;
  if (kind < 0 || kind >= count) {
    throw TarqCoreException("Unknown LP {:s} kind {:d}.", kind_word(is_column), kind);
  }
  return is_column ? column_kinds_[static_cast<std::size_t>(kind)] : row_kinds_[static_cast<std::size_t>(kind)];
}

const LpKindDescriptor& LpIndexRegistry::kind(bool is_column, int kind) const {
  return *checked_kind(is_column, kind).descriptor;
}

inline const LpIndexRegistry::KindTrie& LpIndexRegistry::trie(bool is_column, int kind) const {
  return is_column ? column_tries_[static_cast<std::size_t>(kind)] : row_tries_[static_cast<std::size_t>(kind)];
}

inline LpIndexRegistry::KindTrie& LpIndexRegistry::trie(bool is_column, int kind) {
  return is_column ? column_tries_[static_cast<std::size_t>(kind)] : row_tries_[static_cast<std::size_t>(kind)];
}

int LpIndexRegistry::tuple_length(bool is_column, int kind) const { return checked_kind(is_column, kind).tuple_length; }

// A tuple must have a length the kind takes; a wrong length would walk the
// trie to the wrong depth.
inline void LpIndexRegistry::check_tuple(const KindInfo& info, std::span<const int> tuple) const {
  const int n = static_cast<int>(tuple.size());
  if (n != info.tuple_length) {
    throw TarqCoreException("Index tuple of LP {:s} kind {:d} has {:d} values, the kind takes {:d}.",
                            kind_word(info.descriptor->is_column != 0), info.descriptor->number, n,
                            info.tuple_length);
  }
}

// A dense level holds an entry for every value up to the highest. The test
// runs on every add; the refusal is made apart.
inline void LpIndexRegistry::check_dense_values(const KindInfo& info, std::span<const int> tuple) const {
  for (const int x : tuple) {
    if (!is_dense_value(x)) refuse_dense_values(info, tuple);
  }
}

void LpIndexRegistry::refuse_dense_values(const KindInfo& info, std::span<const int> tuple) const {
  const auto bad = std::find_if_not(tuple.begin(), tuple.end(), is_dense_value);
  const int x = bad == tuple.end() ? 0 : *bad;
  const int level = static_cast<int>(bad - tuple.begin());
  const bool is_column = info.descriptor->is_column != 0;
  const int kind = info.descriptor->number;
  if (x < 0) {
    throw TarqCoreException("Negative index value {:d} at position {:d} of LP {:s} kind {:d}.", x, level,
                            kind_word(is_column), kind);
  }
  throw TarqCoreException("Index value {:d} at position {:d} of LP {:s} kind {:d} is beyond the {:d} values a "
                          "dense level holds.",
                          x, level, kind_word(is_column), kind, kLpDenseValueLimit);
}

inline int LpIndexRegistry::sparse_position(const Node& node, int x) const {
  const std::int32_t* keys = slots_.data() + node.offset;
  // Builders mostly add keys in rising order: a new highest key goes last,
  // and the key added last is asked for again (the step of the next object).
  if (node.fill == 0 || keys[node.fill - 1] < x) return node.fill;
  if (keys[node.fill - 1] == x) return node.fill - 1;
  return static_cast<int>(std::lower_bound(keys, keys + node.fill, x) - keys);
}

inline std::int64_t LpIndexRegistry::entry_slot(const Node& node, int x, bool dense) const {
  if (dense) return (x >= 0 && x < node.fill) ? node.offset + x : -1;
  const int position = sparse_position(node, x);
  if (position == node.fill || slots_[at(node.offset + position)] != x) return -1;
  return node.offset + node.capacity + position;
}

// A block of slot_count slots (a power of two): one a grown node left, else
// new slots at the end of the store. A dense block starts with every entry
// empty; a sparse block's slots are written as keys come.
std::int64_t LpIndexRegistry::take_block(int slot_count, bool dense) {
  std::vector<std::int64_t>& free = free_blocks_[static_cast<std::size_t>(std::countr_zero(
      static_cast<unsigned>(slot_count)))];
  std::int64_t offset = 0;
  if (!free.empty()) {
    offset = free.back();
    free.pop_back();
    if (dense) std::fill_n(slots_.begin() + offset, slot_count, kEmptyEntry);
  } else {
    offset = static_cast<std::int64_t>(slots_.size());
    slots_.insert(slots_.end(), static_cast<std::size_t>(slot_count), kEmptyEntry);
  }
  return offset;
}

int LpIndexRegistry::new_node(int x, bool dense) {
  Node node;
  node.capacity = dense ? capacity_for(x + 1) : kFirstSparseCapacity;
  node.offset = take_block(block_slots(node.capacity, dense), dense);
  nodes_.push_back(node);
  return static_cast<int>(nodes_.size()) - 1;
}

// Moves a node into a block of the given capacity; its old block is kept
// for a later node of that size.
void LpIndexRegistry::grow(int node_id, int capacity, bool dense) {
  const Node old = nodes_[static_cast<std::size_t>(node_id)];
  const std::int64_t offset = take_block(block_slots(capacity, dense), dense);
  if (dense) {
    std::copy_n(slots_.begin() + old.offset, old.fill, slots_.begin() + offset);
  } else {
    std::copy_n(slots_.begin() + old.offset, old.fill, slots_.begin() + offset);
    std::copy_n(slots_.begin() + old.offset + old.capacity, old.fill, slots_.begin() + offset + capacity);
  }
  const int old_slots = block_slots(old.capacity, dense);
  free_blocks_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(old_slots)))].push_back(old.offset);
  Node& node = nodes_[static_cast<std::size_t>(node_id)];
  node.offset = offset;
  node.capacity = capacity;
}

// The slot of value x's entry in the node, made when the node lacks it. The
// common cases are settled here: a value a dense node has room for, and at a
// sparse node the highest key or a new highest key the node has room for.
inline std::int64_t LpIndexRegistry::entry_slot_for_add(int node_id, int x, bool dense) {
  Node& node = nodes_[static_cast<std::size_t>(node_id)];
  if (dense) {
    if (x >= node.capacity) return made_entry_slot(node_id, x, dense);
    node.fill = std::max(node.fill, x + 1);
    return node.offset + x;
  }
  std::int32_t* keys = slots_.data() + node.offset;
  const int highest = node.fill - 1;
  if (highest >= 0 && keys[highest] == x) return node.offset + node.capacity + highest;
  if ((highest < 0 || keys[highest] < x) && node.fill < node.capacity) {
    keys[node.fill] = x;
    keys[node.capacity + node.fill] = kEmptyEntry;
    return node.offset + node.capacity + node.fill++;
  }
  return made_entry_slot(node_id, x, dense);
}

// The other cases of entry_slot_for_add: a dense node grows to hold x, a
// sparse node finds x or moves its higher keys up (growing when full).
std::int64_t LpIndexRegistry::made_entry_slot(int node_id, int x, bool dense) {
  if (dense) {
    if (x >= nodes_[static_cast<std::size_t>(node_id)].capacity) grow(node_id, capacity_for(x + 1), dense);
    Node& node = nodes_[static_cast<std::size_t>(node_id)];
    node.fill = std::max(node.fill, x + 1);
    return node.offset + x;
  }
  int position = sparse_position(nodes_[static_cast<std::size_t>(node_id)], x);
  {
    const Node& node = nodes_[static_cast<std::size_t>(node_id)];
    if (position < node.fill && slots_[at(node.offset + position)] == x) {
      return node.offset + node.capacity + position;
    }
    if (node.fill == node.capacity) grow(node_id, 2 * node.capacity, dense);
  }
  Node& node = nodes_[static_cast<std::size_t>(node_id)];
  const auto keys = slots_.begin() + node.offset;
  const auto entries = keys + node.capacity;
  std::copy_backward(keys + position, keys + node.fill, keys + node.fill + 1);
  std::copy_backward(entries + position, entries + node.fill, entries + node.fill + 1);
  keys[position] = x;
  entries[position] = kEmptyEntry;
  ++node.fill;
  return node.offset + node.capacity + position;
}

// Builds the levels from `level` on for a tuple whose prefix is new: each
// level gets a node holding the single value, down to the leaf, whose number
// is taken from the matrix. Returns the id of the node of `level`.
int LpIndexRegistry::new_chain(const KindInfo& info, std::span<const int> tuple, int level, LpMatrix& matrix,
                               int& number) {
  const int last = static_cast<int>(tuple.size()) - 1;
  const int top = new_node(tuple[static_cast<std::size_t>(level)], info.dense);
  std::int64_t slot = entry_slot_for_add(top, tuple[static_cast<std::size_t>(level)], info.dense);
  for (int below = level + 1; below <= last; ++below) {
    const int x = tuple[static_cast<std::size_t>(below)];
    const int child = new_node(x, info.dense);
    slots_[at(slot)] = child;
    slot = entry_slot_for_add(child, x, info.dense);
  }
  number = lp_new_entry(matrix, info.descriptor);
  slots_[at(slot)] = number;
  return top;
}

int LpIndexRegistry::find(bool is_column, int kind, std::span<const int> tuple) const {
  const KindInfo& info = checked_kind(is_column, kind);
  check_tuple(info, tuple);
  const KindTrie& t = trie(is_column, kind);
  if (t.root == -1 || t.depth != static_cast<int>(tuple.size())) return kLpNotFound;
  int entry = t.root;
  for (const int x : tuple) {
    const std::int64_t slot = entry_slot(nodes_[static_cast<std::size_t>(entry)], x, info.dense);
    if (slot < 0) return kLpNotFound;
    entry = slots_[at(slot)];
    if (entry == kEmptyEntry) return kLpNotFound;
  }
  return entry;
}

// Builders add the tuples of one kind mostly in runs that share all values
// but the last (the units of one step and scenario), so the node of the last
// level is kept with its prefix: the next add of that prefix starts there in
// place of walking the levels above. Node ids stay valid while the trie
// lives (a node that grows keeps its id), and a clear forgets them.
inline void LpIndexRegistry::remember_last_level(KindTrie& t, std::span<const int> tuple, int node) {
  std::copy(tuple.begin(), tuple.end() - 1, t.last_prefix.begin());
  t.last_level_node = node;
}

int LpIndexRegistry::add(bool is_column, int kind, std::span<const int> tuple, bool only_new, LpMatrix& matrix) {
  const KindInfo& info = checked_kind(is_column, kind);
  check_tuple(info, tuple);
  if (info.dense) check_dense_values(info, tuple);
  const int n = static_cast<int>(tuple.size());
  KindTrie& t = trie(is_column, kind);
  if (t.root == -1) {
    int number = 0;
    t.root = new_chain(info, tuple, 0, matrix, number);
    t.depth = n;
    return number;
  }
  if (t.depth != n) {
    throw TarqCoreException("Index tuple of LP {:s} kind {:d} has {:d} values, the kind holds tuples of {:d}.",
                            kind_word(is_column), kind, n, t.depth);
  }
  int level = 0;
  int node = t.root;
  if (t.last_level_node != -1 && std::equal(tuple.begin(), tuple.end() - 1, t.last_prefix.begin())) {
    level = n - 1;
    node = t.last_level_node;
  }
  for (; level < n; ++level) {
    const bool last = level == n - 1;
    if (last) remember_last_level(t, tuple, node);
    const std::int64_t slot = entry_slot_for_add(node, tuple[static_cast<std::size_t>(level)], info.dense);
    const std::int32_t entry = slots_[at(slot)];
    if (entry != kEmptyEntry) {
      if (last) return only_new ? kLpExists : entry;
      node = entry;
      continue;
    }
    // An empty entry: a leaf at the last level, else the rest of the tuple.
    // The slot is written after the store may have grown.
    int number = 0;
    const std::int32_t value = last ? (number = lp_new_entry(matrix, info.descriptor))
                                    : new_chain(info, tuple, level + 1, matrix, number);
    slots_[at(slot)] = value;
    return number;
  }
  return kLpNotFound;  // not reached: a kind takes tuples of one value at least
}

// Appends the record of one matching leaf, growing the buffer as needed.
void LpIndexRegistry::take_leaf(int number) {
  query_buffer_.push_back(number);
  query_buffer_.insert(query_buffer_.end(), record_.begin(), record_.begin() + record_wildcards_);
  ++query_buffer_[0];
}

void LpIndexRegistry::query_level(int node_id, bool dense, std::span<const int> pattern, int level) {
  const bool last = level == static_cast<int>(pattern.size()) - 1;
  const Node node = nodes_[static_cast<std::size_t>(node_id)];
  const auto visit = [&](std::int32_t entry) {
    if (entry == kEmptyEntry) return;
    if (last) {
      take_leaf(entry);
    } else {
      query_level(entry, dense, pattern, level + 1);
    }
  };
  const int x = pattern[static_cast<std::size_t>(level)];
  if (x != kLpWildcard) {
    const std::int64_t slot = entry_slot(node, x, dense);
    if (slot >= 0) visit(slots_[at(slot)]);
    return;
  }
  const int slot = record_wildcards_++;
  const std::int64_t entries = dense ? node.offset : node.offset + node.capacity;
  for (int position = 0; position < node.fill; ++position) {
    const int key = dense ? position : slots_[at(node.offset + position)];
    // A wildcard passes over the value -1 at a sparse level, as it always has.
    if (!dense && key == -1) continue;
    record_[static_cast<std::size_t>(slot)] = key;
    visit(slots_[at(entries + position)]);
  }
  --record_wildcards_;
}

const std::int32_t* LpIndexRegistry::query(bool is_column, int kind, std::span<const int> pattern) {
  const KindInfo& info = checked_kind(is_column, kind);
  check_tuple(info, pattern);
  const int wildcards = static_cast<int>(std::count(pattern.begin(), pattern.end(), kLpWildcard));
  query_buffer_.clear();
  query_buffer_.push_back(0);
  query_buffer_.push_back(wildcards);
  const KindTrie& t = trie(is_column, kind);
  if (t.root != -1 && t.depth == static_cast<int>(pattern.size())) {
    record_wildcards_ = 0;
    query_level(t.root, info.dense, pattern, 0);
  }
  return query_buffer_.data() + 2;
}

// The slot store and the node list keep their memory for the next program.
void LpIndexRegistry::clear() {
  nodes_.clear();
  slots_.clear();
  for (std::vector<std::int64_t>& free : free_blocks_) free.clear();
  column_tries_.fill(KindTrie{});
  row_tries_.fill(KindTrie{});
}

std::pair<int, int> LpIndexRegistry::node_shape(bool is_column, int kind, std::span<const int> prefix) const {
  const KindInfo& info = checked_kind(is_column, kind);
  const KindTrie& t = trie(is_column, kind);
  if (t.root == -1 || static_cast<int>(prefix.size()) >= t.depth) return {0, 0};
  int node = t.root;
  for (const int x : prefix) {
    const std::int64_t slot = entry_slot(nodes_[static_cast<std::size_t>(node)], x, info.dense);
    if (slot < 0 || slots_[at(slot)] == kEmptyEntry) return {0, 0};
    node = slots_[at(slot)];
  }
  const Node& n = nodes_[static_cast<std::size_t>(node)];
  return {n.capacity, n.fill};
}
