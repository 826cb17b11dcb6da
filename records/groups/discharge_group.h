// A discharge group: the summed release of its member plants, gates,
// rivers and tunnels, held near a target by penalised bands, limits, ramping
// and average-discharge rows (objects/groups/discharge_group_lp.h).
// Every member keeps its own list of the groups it belongs to.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"

class tarq_gate;
class tarq_plant;
class tarq_river;
class tarq_sys;
class tarq_tunnel;

class tarq_discharge_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "discharge_group"; }
  // A plant, gate, river or tunnel becomes a member (once, from whichever
  // end the relation was made); any other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_plant*> plants;  // member plants; not owned
  std::vector<ObjectRecord*> gates;  // records of the member gates, in the order they joined; not owned
  std::vector<tarq_river*> rivers;    // member rivers; not owned
  std::vector<tarq_tunnel*> tunnels;  // member tunnels; not owned
  // Not given (1e40) at creation: the average-discharge rows are hard.
  double min_average_discharge_penalty_cost = kValueNotGiven;
  double max_average_discharge_penalty_cost = kValueNotGiven;

  // Attributes, in catalogue order.
  double initial_deviation_mm3 = 0.0;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_up;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_up_flag;  // flag series of max_accumulated_deviation_mm3_up
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_down;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_down_flag;  // flag series of max_accumulated_deviation_mm3_down
  std::unique_ptr<TimeSeries> weighted_discharge_m3s;
  std::unique_ptr<TimeSeries> penalty_cost_up_per_mm3;
  std::unique_ptr<TimeSeries> penalty_cost_down_per_mm3;
  std::unique_ptr<TimeSeries> min_discharge_m3s;
  std::unique_ptr<TimeSeries> min_discharge_m3s_flag;  // flag series of min_discharge_m3s
  std::unique_ptr<TimeSeries> max_discharge_m3s;
  std::unique_ptr<TimeSeries> max_discharge_m3s_flag;  // flag series of max_discharge_m3s
  std::unique_ptr<TimeSeries> min_discharge_penalty_cost;
  std::unique_ptr<TimeSeries> max_discharge_penalty_cost;
  std::unique_ptr<TimeSeries> ramping_up_m3s;
  std::unique_ptr<TimeSeries> ramping_up_m3s_flag;  // flag series of ramping_up_m3s
  std::unique_ptr<TimeSeries> ramping_down_m3s;
  std::unique_ptr<TimeSeries> ramping_down_m3s_flag;  // flag series of ramping_down_m3s
  std::unique_ptr<TimeSeries> ramping_up_penalty_cost;
  std::unique_ptr<TimeSeries> ramping_down_penalty_cost;
  std::unique_ptr<XYT> min_average_discharge;
  std::unique_ptr<XYT> max_average_discharge;
  std::unique_ptr<TimeSeries> historical_discharge;
  std::unique_ptr<TimeSeries> actual_discharge_m3s;
  std::unique_ptr<TimeSeries> accumulated_deviation_mm3;
  std::unique_ptr<TimeSeries> upper_penalty_mm3;
  std::unique_ptr<TimeSeries> lower_penalty_mm3;
  std::unique_ptr<TimeSeries> upper_slack_mm3;
  std::unique_ptr<TimeSeries> lower_slack_mm3;
  std::unique_ptr<TimeSeries> min_discharge_penalty;
  std::unique_ptr<TimeSeries> max_discharge_penalty;
  std::unique_ptr<TimeSeries> ramping_up_penalty;
  std::unique_ptr<TimeSeries> ramping_down_penalty;
  // The average-discharge penalties the last solve paid, summed over its
  // scenarios (cost x probability weight x volume): plain results of the
  // group, no attributes (the objective's
  // "discharge_group_average_discharge_penalty" sums them over the groups).
  // The costs above stay as given.
  double min_average_discharge_penalty = 0.0;
  double max_average_discharge_penalty = 0.0;
};

// The group of that name (exact bytes), made when missing: index = the
// number of groups, appended to the system's list and filed with the
// handle when the system has one.
tarq_discharge_group* TARQ_discharge_group_create(tarq_sys& system, std::string_view name);
// The group of that name, or null.
tarq_discharge_group* TARQ_discharge_group_find(const tarq_sys& system, std::string_view name);

// Makes the object a member of the group and the group one of the object's
// groups; nothing changes when it is a member already.
void TARQ_discharge_group_add_plant(tarq_discharge_group& group, tarq_plant& plant);
void TARQ_discharge_group_add_gate(tarq_discharge_group& group, tarq_gate& gate);
void TARQ_discharge_group_add_river(tarq_discharge_group& group, tarq_river& river);
void TARQ_discharge_group_add_tunnel(tarq_discharge_group& group, tarq_tunnel& tunnel);
// Whether the group has a member of any kind.
bool TARQ_discharge_group_has_members(const tarq_discharge_group& group);
