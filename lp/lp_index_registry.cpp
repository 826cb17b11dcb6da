// LpIndexRegistry: per-kind tries of dense and sparse levels.
#include "lp/lp_index_registry.h"

#include <algorithm>

#include "core/tarq_core_exception.h"
#include "lp/lp_matrix.h"

namespace {

constexpr int kNodeStep = 50;

const char* kind_word(bool is_column) { return is_column ? "variable" : "row"; }

}  // namespace

LpIndexRegistry::LpIndexRegistry() {
  for (const LpKindDescriptor& descriptor : lp_column_kinds()) {
    column_kinds_[static_cast<std::size_t>(descriptor.number)] = &descriptor;
  }
  for (const LpKindDescriptor& descriptor : lp_row_kinds()) {
    row_kinds_[static_cast<std::size_t>(descriptor.number)] = &descriptor;
  }
  query_buffer_.assign(2, 0);
}

const LpKindDescriptor& LpIndexRegistry::checked_kind(bool is_column, int kind) const {
  const int count = is_column ? kLpColumnKindCount : kLpRowKindCount;
  if (kind < 0 || kind >= count) {
    throw TarqCoreException("Unknown LP {:s} kind {:d}.", kind_word(is_column), kind);
  }
  return is_column ? *column_kinds_[static_cast<std::size_t>(kind)] : *row_kinds_[static_cast<std::size_t>(kind)];
}

const LpKindDescriptor& LpIndexRegistry::kind(bool is_column, int kind) const {
  return checked_kind(is_column, kind);
}

const LpIndexRegistry::KindTrie& LpIndexRegistry::trie(bool is_column, int kind) const {
  return is_column ? column_tries_[static_cast<std::size_t>(kind)] : row_tries_[static_cast<std::size_t>(kind)];
}

LpIndexRegistry::KindTrie& LpIndexRegistry::trie(bool is_column, int kind) {
  return is_column ? column_tries_[static_cast<std::size_t>(kind)] : row_tries_[static_cast<std::size_t>(kind)];
}

int LpIndexRegistry::tuple_length(bool is_column, int kind) const {
  return lp_kind_tuple_length(checked_kind(is_column, kind));
}

// A tuple must have a length the kind takes; a wrong length would walk the
// trie to the wrong depth.
void LpIndexRegistry::check_tuple(const LpKindDescriptor& descriptor, std::span<const int> tuple,
                                  bool wildcards) const {
  const int n = static_cast<int>(tuple.size());
  if (!lp_kind_accepts_tuple_length(descriptor, n)) {
    throw TarqCoreException("Index tuple of LP {:s} kind {:d} has {:d} values, the kind takes {:d}.",
                            kind_word(descriptor.is_column != 0), descriptor.number, n,
                            lp_kind_tuple_length(descriptor));
  }
  (void)wildcards;
}

int LpIndexRegistry::lookup(int node, int x, LpStoreKind store) const {
  const LpIndexNode& n = nodes_[static_cast<std::size_t>(node)];
  if (store == LpStoreKind::kDense) return (x >= 0 && x < n.fill) ? x : -1;
  const auto begin = n.entries.begin();
  const auto it = std::lower_bound(begin, begin + n.fill, x,
                                   [](const LpIndexEntry& e, int value) { return e.key < value; });
  insert_position_ = static_cast<int>(it - begin);
  return (insert_position_ < n.fill && it->key == x) ? insert_position_ : -1;
}

int LpIndexRegistry::new_node(int x, LpStoreKind store) {
  LpIndexNode node;
  node.capacity = store == LpStoreKind::kDense ? std::max(kNodeStep, x + 1) : kNodeStep;
  node.entries.resize(static_cast<std::size_t>(node.capacity));
  if (store == LpStoreKind::kDense) {
    for (int i = 0; i < node.capacity; ++i) node.entries[static_cast<std::size_t>(i)].key = i;
  } else {
    insert_position_ = 0;
  }
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

// Makes room for value x (missing from the node) and returns its position;
// the entry there is empty with key x.
int LpIndexRegistry::insert(int node_id, int x, LpStoreKind store) {
  LpIndexNode& node = nodes_[static_cast<std::size_t>(node_id)];
  if (store == LpStoreKind::kDense) {
    if (x >= node.capacity) {
      const int old_capacity = node.capacity;
      node.capacity = x >= old_capacity + kNodeStep ? x + kNodeStep : old_capacity + kNodeStep;
      node.entries.resize(static_cast<std::size_t>(node.capacity));
      for (int i = old_capacity; i < node.capacity; ++i) node.entries[static_cast<std::size_t>(i)].key = i;
    }
    node.fill = std::max(node.fill, x + 1);
    return x;
  }
  if (node.fill == node.capacity) {
    node.capacity += kNodeStep;
    node.entries.resize(static_cast<std::size_t>(node.capacity));
  }
  const auto at = node.entries.begin() + insert_position_;
  std::move_backward(at, node.entries.begin() + node.fill, node.entries.begin() + node.fill + 1);
  *at = LpIndexEntry{LpIndexEntry::kEmpty, x, 0};
  ++node.fill;
  return insert_position_;
}

// Builds the levels from `level` on for a tuple whose prefix is new: each
// level gets a node holding the single value, down to the leaf. Returns the
// id of the node of `level`; the new leaf number is taken from the matrix.
int LpIndexRegistry::build_chain(const LpKindDescriptor& descriptor, std::span<const int> tuple, int level,
                                 LpMatrix& matrix, int& number) {
  const int n = static_cast<int>(tuple.size());
  const int x = tuple[static_cast<std::size_t>(level)];
  const int node = new_node(x, descriptor.store);
  const int position = insert(node, x, descriptor.store);
  if (level == n - 1) {
    number = lp_new_entry(matrix, &descriptor);
    nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)] = {LpIndexEntry::kLeaf, x,
                                                                                         number};
  } else {
    const int child = build_chain(descriptor, tuple, level + 1, matrix, number);
    nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)] = {LpIndexEntry::kInner, x,
                                                                                         child};
  }
  return node;
}

int LpIndexRegistry::find(bool is_column, int kind, std::span<const int> tuple) const {
  const LpKindDescriptor& descriptor = checked_kind(is_column, kind);
  check_tuple(descriptor, tuple, false);
  const KindTrie& t = trie(is_column, kind);
  if (t.root == -1 || t.depth != static_cast<int>(tuple.size())) return kLpNotFound;
  const int last = t.depth - 1;
  int node = t.root;
  for (int level = 0;; ++level) {
    const int position = lookup(node, tuple[static_cast<std::size_t>(level)], descriptor.store);
    if (position < 0) return kLpNotFound;
    const LpIndexEntry& entry =
        nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)];
    if (level == last) return entry.state == LpIndexEntry::kLeaf ? entry.value : kLpNotFound;
    if (entry.state != LpIndexEntry::kInner) return kLpNotFound;
    node = entry.value;
  }
}

int LpIndexRegistry::add(bool is_column, int kind, std::span<const int> tuple, bool only_new, LpMatrix& matrix) {
  const LpKindDescriptor& descriptor = checked_kind(is_column, kind);
  check_tuple(descriptor, tuple, false);
  const int n = static_cast<int>(tuple.size());
  if (descriptor.store == LpStoreKind::kDense) {
    for (int level = 0; level < n; ++level) {
      const int x = tuple[static_cast<std::size_t>(level)];
      if (x < 0) {
        throw TarqCoreException("Negative index value {:d} at position {:d} of LP {:s} kind {:d}.", x, level,
                                kind_word(is_column), kind);
      }
      if (x >= kLpDenseValueLimit) {
        throw TarqCoreException("Index value {:d} at position {:d} of LP {:s} kind {:d} is beyond the {:d} values a "
                                "dense level holds.",
                                x, level, kind_word(is_column), kind, kLpDenseValueLimit);
      }
    }
  }
  KindTrie& t = trie(is_column, kind);
  if (t.root == -1) {
    int number = 0;
    const int root = build_chain(descriptor, tuple, 0, matrix, number);
    t.root = root;
    t.depth = n;
    return number;
  }
  if (t.depth != n) {
    throw TarqCoreException("Index tuple of LP {:s} kind {:d} has {:d} values, the kind holds tuples of {:d}.",
                            kind_word(is_column), kind, n, t.depth);
  }
  int node = t.root;
  for (int level = 0;; ++level) {
    const int x = tuple[static_cast<std::size_t>(level)];
    const bool last = level == n - 1;
    int position = lookup(node, x, descriptor.store);
    if (position < 0) position = insert(node, x, descriptor.store);
    LpIndexEntry& entry = nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)];
    if (entry.state == LpIndexEntry::kInner && !last) {
      node = entry.value;
      continue;
    }
    if (entry.state == LpIndexEntry::kLeaf) return only_new ? kLpExists : entry.value;
    // An empty entry: a leaf at the last level, else the rest of the tuple.
    if (last) {
      const int number = lp_new_entry(matrix, &descriptor);
      nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)] = {LpIndexEntry::kLeaf, x,
                                                                                           number};
      return number;
    }
    int number = 0;
    const int child = build_chain(descriptor, tuple, level + 1, matrix, number);
    nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)] = {LpIndexEntry::kInner, x,
                                                                                         child};
    return number;
  }
}

// Appends the record of one matching leaf, growing the buffer as needed.
void LpIndexRegistry::take_leaf(int number) {
  query_buffer_.push_back(number);
  query_buffer_.insert(query_buffer_.end(), record_.begin(), record_.begin() + record_wildcards_);
  ++query_buffer_[0];
}

void LpIndexRegistry::query_level(int node_id, LpStoreKind store, std::span<const int> pattern, int level) {
  const bool last = level == static_cast<int>(pattern.size()) - 1;
  const int x = pattern[static_cast<std::size_t>(level)];
  if (x != kLpWildcard) {
    const int position = lookup(node_id, x, store);
    if (position < 0) return;
    const LpIndexEntry entry =
        nodes_[static_cast<std::size_t>(node_id)].entries[static_cast<std::size_t>(position)];
    if (last && entry.state == LpIndexEntry::kLeaf) take_leaf(entry.value);
    if (!last && entry.state == LpIndexEntry::kInner) query_level(entry.value, store, pattern, level + 1);
    return;
  }
  const int slot = record_wildcards_++;
  const int fill = nodes_[static_cast<std::size_t>(node_id)].fill;
  for (int position = 0; position < fill; ++position) {
    // Copied: descending may add nothing, but the pool is not held by reference.
    const LpIndexEntry entry =
        nodes_[static_cast<std::size_t>(node_id)].entries[static_cast<std::size_t>(position)];
    if (store == LpStoreKind::kSparse && entry.key == -1) continue;
    record_[static_cast<std::size_t>(slot)] = entry.key;
    if (last && entry.state == LpIndexEntry::kLeaf && entry.value != -1) take_leaf(entry.value);
    if (!last && entry.state == LpIndexEntry::kInner) query_level(entry.value, store, pattern, level + 1);
  }
  --record_wildcards_;
}

const std::int32_t* LpIndexRegistry::query(bool is_column, int kind, std::span<const int> pattern) {
  const LpKindDescriptor& descriptor = checked_kind(is_column, kind);
  check_tuple(descriptor, pattern, true);
  const int wildcards = static_cast<int>(std::count(pattern.begin(), pattern.end(), kLpWildcard));
  query_buffer_.clear();
  query_buffer_.push_back(0);
  query_buffer_.push_back(wildcards);
  const KindTrie& t = trie(is_column, kind);
  if (t.root != -1 && t.depth == static_cast<int>(pattern.size())) {
    record_wildcards_ = 0;
    query_level(t.root, descriptor.store, pattern, 0);
  }
  return query_buffer_.data() + 2;
}

void LpIndexRegistry::clear() {
  nodes_.clear();
  column_tries_.fill(KindTrie{});
  row_tries_.fill(KindTrie{});
}

std::pair<int, int> LpIndexRegistry::node_shape(bool is_column, int kind, std::span<const int> prefix) const {
  const LpKindDescriptor& descriptor = checked_kind(is_column, kind);
  int node = trie(is_column, kind).root;
  for (const int x : prefix) {
    if (node == -1) break;
    const int position = lookup(node, x, descriptor.store);
    if (position < 0) return {0, 0};
    const LpIndexEntry& entry = nodes_[static_cast<std::size_t>(node)].entries[static_cast<std::size_t>(position)];
    node = entry.state == LpIndexEntry::kInner ? entry.value : -1;
  }
  if (node == -1) return {0, 0};
  const LpIndexNode& n = nodes_[static_cast<std::size_t>(node)];
  return {n.capacity, n.fill};
}

