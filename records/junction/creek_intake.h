// A creek intake: the inflow of a small creek caught into a tunnel that
// leads to a junction. What the tunnel cannot take spills, through the
// intake's spill gate into a reservoir when it has one. The record's first
// output is the junction it feeds, its second (slot 1) the spill gate. The
// record sits in the system's creek-intake table; the program terms are
// objects/junction/creek_intake_lp.h.
#pragma once

#include <memory>
#include <string_view>

class tarq_sys;

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"

class tarq_creek_intake : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "creek_intake"; }

  // Attributes, in catalogue order.
  int id = 0;
  int index = 0;
  double net_head = 0.0;
  double max_inflow = 0.0;
  std::unique_ptr<TimeSeries> max_inflow_dynamic;
  std::unique_ptr<TimeSeries> inflow;
  std::unique_ptr<TimeSeries> inflow_flag;  // flag series of inflow
  std::unique_ptr<TimeSeries> sim_inflow;
  std::unique_ptr<TimeSeries> sim_pressure_height;
  std::unique_ptr<TimeSeries> inflow_percentage;
  std::unique_ptr<TimeSeries> overflow_cost;
  std::unique_ptr<TimeSeries> overflow_cost_flag;  // flag series of overflow_cost
  std::unique_ptr<TimeSeries> non_physical_overflow_flag;
};

// A new creek intake of that name with its record, linked both ways and
// filed in the creek-intake table (the intake's `index` is its slot). A name
// longer than a record holds throws TarqCoreException before anything is made.
ObjectRecord* TARQ_creek_intake_create(tarq_sys& system, std::string_view name);
// Destroys the creek intake and frees its record; 0, also for a null record.
// The caller takes the record out of its table.
int TARQ_creek_intake_release(ObjectRecord* record);
