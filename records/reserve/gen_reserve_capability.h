// Reserve delivery capabilities of a generator. Its attribute members are
// declared here; its LP terms are built by
// objects/reserve/reserve_capability_lp.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class ObjectRelation;
class tarq_generator;

class tarq_gen_reserve_capability : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "gen_reserve_capability"; }
  // A "generator" becomes the capability's generator, which lists the
  // capability among its own; every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int capability_index = 0;  // position in its kind's list at creation
  std::string reserve_type_name;
  int reserve_type = -1;  // -1 until resolved from the name, else 0-7
  bool is_up = false;     // direction of the resolved type
  tarq_generator* unit = nullptr;  // the generator it belongs to; not owned

  // Attributes, in catalogue order.
  std::unique_ptr<TimeSeries> p_extended;
  std::unique_ptr<TimeSeries> schedule;
};
