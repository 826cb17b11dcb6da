// A walk over one object table: slots 0..count-1 in order, empty slots passed
// over (for the walks that yield objects, a record without its object is
// empty too). What each step yields is chosen by a small policy: the record, the
// record's object cast to its class, or both with the slot number. The range
// holds two pointers into the table and allocates nothing, so builders and
// the simulator walk it in their hot loops. Filing a record into the table
// while walking it may move the slots: no walk files records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "core/connections/object_tables.h"
#include "core/object_record.h"

// One step of a walk that wants the slot number as well: the slot, its
// record and the record's object.
template <typename T>
struct TableEntry {
  int slot;
  std::conditional_t<std::is_const_v<T>, const ObjectRecord*, ObjectRecord*> record;
  T& object;
};

// Yield policies: which slots are filled and how a filled slot turns into the
// value of a step.
struct YieldRecord {
  using value = ObjectRecord*;
  static bool filled(const ObjectRecord* record) { return record != nullptr; }
  static value of(ObjectRecord* record, int /*slot*/) { return record; }
};

struct YieldConstRecord {
  using value = const ObjectRecord*;
  static bool filled(const ObjectRecord* record) { return record != nullptr; }
  static value of(const ObjectRecord* record, int /*slot*/) { return record; }
};

template <typename T>
struct YieldObject {
  using value = T&;
  static bool filled(const ObjectRecord* record) { return record != nullptr && record->object != nullptr; }
  static value of(const ObjectRecord* record, int /*slot*/) { return *static_cast<T*>(record->object); }
};

template <typename T>
struct YieldEntry {
  using value = TableEntry<T>;
  static bool filled(const ObjectRecord* record) { return record != nullptr && record->object != nullptr; }
  static value of(ObjectRecord* record, int slot) { return {slot, record, *static_cast<T*>(record->object)}; }
};

template <typename Yield>
class ObjectTableRange {
  using Slot = ObjectRecord* const*;

 public:
  class iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_cvref_t<typename Yield::value>;
    using reference = typename Yield::value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;  // a step yields a value, not a place

    iterator() = default;
    iterator(Slot at, Slot end, Slot first) : at_(at), end_(end), first_(first) { skip_empty(); }

    reference operator*() const { return Yield::of(*at_, static_cast<int>(at_ - first_)); }
    iterator& operator++() {
      ++at_;
      skip_empty();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    // Back to the filled slot before this one; there is one, as nothing
    // steps back from the first step of a walk.
    iterator& operator--() {
      --at_;
      while (!Yield::filled(*at_)) --at_;
      return *this;
    }
    iterator operator--(int) {
      iterator after = *this;
      --*this;
      return after;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip_empty() {
      while (at_ != end_ && !Yield::filled(*at_)) ++at_;
    }

    Slot at_ = nullptr;
    Slot end_ = nullptr;
    Slot first_ = nullptr;
  };

  // The slots below the table's count that the table holds; a count beyond
  // the slots is cut to them.
  explicit ObjectTableRange(const ObjectRecordTable& table)
      : first_(table.slots.data()),
        end_(first_ + std::min<std::size_t>(static_cast<std::size_t>(std::max(table.count, 0)), table.slots.size())) {}

  iterator begin() const { return {first_, end_, first_}; }
  iterator end() const { return {end_, end_, first_}; }
  bool empty() const { return begin() == end(); }

  // The same walk from the last filled slot back to the first.
  class Reversed {
   public:
    explicit Reversed(const ObjectTableRange& range) : range_(range) {}
    std::reverse_iterator<iterator> begin() const { return std::reverse_iterator<iterator>(range_.end()); }
    std::reverse_iterator<iterator> end() const { return std::reverse_iterator<iterator>(range_.begin()); }

   private:
    ObjectTableRange range_;
  };
  Reversed reversed() const { return Reversed(*this); }

 private:
  Slot first_;
  Slot end_;
};

// The records of a table, and the const form.
inline ObjectTableRange<YieldRecord> records_of(ObjectRecordTable& table) {
  return ObjectTableRange<YieldRecord>(table);
}
inline ObjectTableRange<YieldConstRecord> records_of(const ObjectRecordTable& table) {
  return ObjectTableRange<YieldConstRecord>(table);
}

// The objects of a table as T, and with their slots and records. The table's
// constness is the table's own: a walk that must not change the objects asks
// for const T.
template <typename T>
ObjectTableRange<YieldObject<T>> objects_of(const ObjectRecordTable& table) {
  return ObjectTableRange<YieldObject<T>>(table);
}
template <typename T>
ObjectTableRange<YieldEntry<T>> entries_of(const ObjectRecordTable& table) {
  return ObjectTableRange<YieldEntry<T>>(table);
}
