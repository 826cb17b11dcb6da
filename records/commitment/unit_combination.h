// A set of spinning units of a plant, made by the best-profit curves, with
// the curves of discharge, marginal and average cost against production it
// had at each step. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/xyt.h"

class ObjectRelation;
class tarq_plant;

namespace BP {

class TARQ_UNIT_COMBINATION : public CoreObject {
 public:
  using CoreObject::CoreObject;
  ~TARQ_UNIT_COMBINATION() override;
  std::string_view type_name() const override { return "unit_combination"; }
  // A relation to a plant files the combination in the plant's list.
  bool connect(ObjectRelation& relation) override;

  int n_units = 0;
  tarq_plant* plant = nullptr;  // the plant it belongs to; not owned

  // Attributes, in catalogue order.
  std::vector<int> unit_is_in_comb;
  std::unique_ptr<XYT> discharge;
  std::unique_ptr<XYT> marginal_cost;
  std::unique_ptr<XYT> average_cost;
};

}  // namespace BP
