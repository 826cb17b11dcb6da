// MessageTypeList: the interface handle's message catalogue, in registration
// order, with an index by message number. Printing, formatting and kind
// queries all find a message through `find`, one lookup per message.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/messages/message_type_descriptor.h"

class MessageTypeList {
 public:
  using Entry = std::unique_ptr<MessageTypeDescriptor>;

  // Appends the message; its position is its index in the list. A number
  // registered twice keeps finding the first record.
  void add(Entry message) {
    message->position = entries_.size();
    index_.emplace(message->number, entries_.size());
    entries_.push_back(std::move(message));
  }

  // The first record with the number, or null.
  MessageTypeDescriptor* find(int number) const {
    const auto found = index_.find(number);
    return found == index_.end() ? nullptr : entries_[found->second].get();
  }

  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t position) const { return entries_[position]; }
  const Entry& front() const { return entries_.front(); }
  const Entry& back() const { return entries_.back(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<int, std::size_t> index_;
};
