// A junction that can close one of its tunnels. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"

// Entries of a junction gate's loss-factor block.
inline constexpr size_t kJunctionGateLossFactorCount = 5;

class tarq_junction_gate : public CoreObject, public ObjectRecordOwner {
 public:
  explicit tarq_junction_gate(std::string object_name)
      : CoreObject(std::move(object_name)), loss_factors(kJunctionGateLossFactorCount, 0.0) {}
  std::string_view type_name() const override { return "junction_gate"; }

  int branch_count = 0;              // branches, passed to its temporary junction
  std::vector<double> loss_factors;  // per branch (s2/m5)
  std::array<std::unique_ptr<TimeSeries>, 15> branch_flows;  // per branch: flow of the last solution (m3/s)
  // Per tunnel: its head loss (m), when the setting "print_loss" is on.
  std::vector<std::unique_ptr<TimeSeries>> tunnel_loss_series;

  // Attributes, in catalogue order.
  int id = 0;
  int type = 0;
  int add_slack = 0;
  double height_1 = 0.0;
  std::unique_ptr<TimeSeries> schedule;
  std::unique_ptr<TimeSeries> pressure_height;
};
