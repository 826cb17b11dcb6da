// A component record while its builder runs: made new, attached to its model
// object (whose pointer the linking reads), and either filed in its list of
// the simulator state or, when the builder refuses the object or a table
// throws, let go with the object's pointer cleared, so that no record is
// left attached with nobody owning it.
#pragma once

#include <memory>
#include <utility>

#include "core/settings/simulator_state.h"

template <typename T, typename Pointer = T>
class SimAttachedRecord {
 public:
  explicit SimAttachedRecord(Pointer*& object_pointer)
      : object_pointer_(object_pointer), built_(std::make_unique<T>()) {
    object_pointer_ = built_.get();
  }
  ~SimAttachedRecord() {
    if (built_) object_pointer_ = nullptr;
  }
  SimAttachedRecord(const SimAttachedRecord&) = delete;
  SimAttachedRecord& operator=(const SimAttachedRecord&) = delete;

  T& operator*() const { return *built_; }
  T* operator->() const { return built_.get(); }

  // Files the record at the end of the list; returns it.
  T& file(SimRecordList<T>& list) {
    T& record = *built_;
    list.push_back(std::move(built_));
    return record;
  }

 private:
  Pointer*& object_pointer_;
  std::unique_ptr<T> built_;
};
