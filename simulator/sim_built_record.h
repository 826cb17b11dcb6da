// A component record while its builder runs: made new and owned here until
// the builder files it in its list of the simulator state, which files it
// in the state's index under its model object too. When the builder refuses
// the object, or a table throws, the record goes unfiled with this guard,
// and nothing can reach it.
#pragma once

#include <memory>
#include <utility>

#include "core/settings/simulator_state.h"

template <typename T>
class SimBuiltRecord {
 public:
  SimBuiltRecord() : built_(std::make_unique<T>()) {}
  SimBuiltRecord(const SimBuiltRecord&) = delete;
  SimBuiltRecord& operator=(const SimBuiltRecord&) = delete;

  T& operator*() const { return *built_; }
  T* operator->() const { return built_.get(); }

  // Files the record at the end of the list and under its object in the
  // index; returns it.
  template <typename Model, typename Found>
  T& file(SimRecordList<T>& list, SimRecordIndex<Model, Found>& index, const Model& object) {
    T& record = *built_;
    list.push_back(std::move(built_));
    index.add(object, record);
    return record;
  }

 private:
  std::unique_ptr<T> built_;
};
