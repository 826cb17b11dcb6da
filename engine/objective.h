// TARQ_OBJECTIVE: the cost and penalty results of a run, the object
// "average_objective" of the system object and one object per scenario.
// Least form: the members every objective starts with; the individual cost
// and penalty components come with the objective accounting.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/core_object.h"

class TARQ_OBJECTIVE : public CoreObject {
 public:
  explicit TARQ_OBJECTIVE(std::string object_name) : CoreObject(std::move(object_name)) {}

  std::string_view type_name() const override { return "objective"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  std::string solver_status = "Not set";
  int times_of_wrong_pq_uploading = 0;
  double physical_spill_volume = 0.0;
  double nonphysical_spill_volume = 0.0;
  double grand_total = 0.0;
  double total = 0.0;
  double sum_penalties = 0.0;
  double minor_penalties = 0.0;
  double major_penalties = 0.0;
  double sum_ramping_penalty = 0.0;
  double rsv_end_value_relative = 0.0;
};

// A new objective object with the defaults above; nothing is registered.
std::unique_ptr<TARQ_OBJECTIVE> TARQ_make_objective(const char* object_name);
