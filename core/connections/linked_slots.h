// The records linked in a record's input or output slots, in slot order,
// empty slots passed over. Slots can be empty anywhere: a reservoir's spill
// gates take output slots 1 and 2 whatever holds slot 0, and a removed link
// leaves its slot empty. The counts n_inputs and n_outputs therefore tell
// how many slots are filled, not which: a walk over the links goes over
// every slot.
#pragma once

#include <cstddef>

#include "core/object_record.h"

class LinkedSlots {
 public:
  class iterator {
   public:
    iterator(ObjectRecord* const* at, ObjectRecord* const* end) : at_(at), end_(end) { skip_empty(); }
    ObjectRecord* operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      skip_empty();
      return *this;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip_empty() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }
    ObjectRecord* const* at_;
    ObjectRecord* const* end_;
  };

  LinkedSlots(ObjectRecord* const* slots, std::size_t count) : begin_(slots), end_(slots + count) {}
  iterator begin() const { return {begin_, end_}; }
  iterator end() const { return {end_, end_}; }

 private:
  ObjectRecord* const* begin_;
  ObjectRecord* const* end_;
};

inline LinkedSlots TARQ_linked_outputs(const ObjectRecord& record) {
  return {record.outputs, static_cast<std::size_t>(kObjectRecordOutputSlots)};
}
inline LinkedSlots TARQ_linked_inputs(const ObjectRecord& record) {
  return {record.inputs, static_cast<std::size_t>(kObjectRecordInputSlots)};
}
