// A junction coupling two reservoirs to a common tunnel. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"

class tarq_junction : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "junction"; }

  // 1 once the junction takes part in the junction rows. Least form;
  // completed with the junction object.
  int32_t active = 0;

  int num_inputs = 0;
  std::array<std::unique_ptr<TimeSeries>, 15> input_flows;           // per input: flow of the last solution (m3/s)
  std::array<std::unique_ptr<TimeSeries>, 15> input_flow_estimates;  // per input: estimated flow before the optimisation
};

// Marks the junction of the record active. Least form; completed with the
// junction object.
inline void junction_set_active(ObjectRecord* record) {
  if (record == nullptr) return;
  if (auto* junction = dynamic_cast<tarq_junction*>(record->object)) junction->active = 1;
}
