// A pumping unit: lifts water from the plant's lower side to its upper side
// and draws power from its busbar.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/generator/reserve_unit.h"

// A forward declaration is enough because the pump stores only pointers to this class; code that
// looks inside a capability must include its full definition.
class tarq_pump_reserve_capability;

// Initial value of `type` in a new pump; `type` is an ordinary member, so it can later differ from
// this constant.
inline constexpr int kPumpType = 10;

// Series, curves and curve sets are owned through `unique_ptr` and start null, so a reader must
// test one before dereferencing it. The same ownership makes a pump impossible to copy.
class tarq_pump : public tarq_reserve_unit {
 public:
  explicit tarq_pump(std::string object_name, int number = 0);
  ~tarq_pump() override;
  std::string_view type_name() const override { return "pump"; }
  // Lets code that holds the unit through a base pointer tell a pump apart without a cast.
  bool is_pump() const override { return true; }
  // Plant, reserve groups, commitment groups, busbar and pump reserve
  // capabilities; false (nothing changed) for other types.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  int loading_rank = 0;  // place in the plant's loading order; perturbs column costs only
  // The vector does not notice when a capability is destroyed, so an entry must not be used after
  // its object is gone.
  std::vector<tarq_pump_reserve_capability*> reserve_capabilities;  // not owned

  // Attributes, in catalogue order; the reserve inputs shared with the
  // generator are inherited.
  int id = 0;
  int water_course = 0;
  int pump_number = 0;
  int plant_number = 0;
  int type = kPumpType;
  // Starts at -1, unlike the neighbouring integers, so an untouched value differs from a state set
  // to 0.
  int initial_state = -1;
  int penstock = 0;
  int separate_droop = 0;
  // These three start at 0.0, so the number alone does not show whether a zero was given or left
  // untouched.
  double p_min = 0.0;
  double p_max = 0.0;
  double p_nom = 0.0;
  std::unique_ptr<XY> gen_eff_curve;
  std::unique_ptr<XYN> turb_eff_curves;
  std::unique_ptr<TimeSeries> maintenance_flag;
  std::unique_ptr<TimeSeries> startcost;
  // Held beside the series: `startcost` can be absent (null), while this constant always has a
  // value, 0.0 at first. The stop cost is paired the same way.
  double startcost_const = 0.0;
  std::unique_ptr<TimeSeries> stopcost;
  double stopcost_const = 0.0;
  std::unique_ptr<TimeSeries> committed_in;
  std::unique_ptr<TimeSeries> committed_flag;
  std::unique_ptr<TimeSeries> upstream_max;
  // Allocated separately from the series it accompanies, so either may be null while the other
  // exists; check both.
  std::unique_ptr<TimeSeries> upstream_max_flag;
  std::unique_ptr<TimeSeries> downstream_min;
  std::unique_ptr<TimeSeries> downstream_min_flag;
  std::unique_ptr<TimeSeries> consumption_schedule;
  std::unique_ptr<TimeSeries> consumption_schedule_flag;
  std::unique_ptr<TimeSeries> upflow_schedule;
  std::unique_ptr<TimeSeries> upflow_schedule_flag;
  std::unique_ptr<TimeSeries> fcr_mip_flag;
  std::unique_ptr<TimeSeries> p_fcr_min;
  std::unique_ptr<TimeSeries> p_fcr_max;
  std::unique_ptr<TimeSeries> historical_consumption;
  int min_uptime = 0;
  int min_downtime = 0;
  // The minimum time itself is a single integer, while its flag is a series and can vary over
  // time.
  std::unique_ptr<TimeSeries> min_uptime_flag;
  std::unique_ptr<TimeSeries> min_downtime_flag;
  std::unique_ptr<TimeSeries> rr_up_stop_mip_flag;
  std::unique_ptr<TimeSeries> max_p_constr;
  std::unique_ptr<TimeSeries> max_p_constr_flag;
  std::unique_ptr<TimeSeries> min_p_constr;
  std::unique_ptr<TimeSeries> min_p_constr_flag;
  std::unique_ptr<TimeSeries> min_q_constr;
  std::unique_ptr<TimeSeries> min_q_constr_flag;
  std::unique_ptr<TimeSeries> max_q_constr;
  std::unique_ptr<TimeSeries> max_q_constr_flag;
  int only_spinning_rr_down = 0;
  std::unique_ptr<TimeSeries> gross_head_min;
  std::unique_ptr<TimeSeries> gross_head_max;
  std::unique_ptr<TimeSeries> gross_head_min_flag;
  std::unique_ptr<TimeSeries> gross_head_max_flag;
  std::unique_ptr<TimeSeries> startup_gross_head_min;
  std::unique_ptr<TimeSeries> startup_gross_head_min_flag;
  std::unique_ptr<TimeSeries> eff_head;
  // The plain, `sim_` and `solver_` variants are separate objects: filling or resetting one leaves
  // the others as they were.
  std::unique_ptr<TimeSeries> sim_eff_head;
  std::unique_ptr<TimeSeries> head_loss;
  std::unique_ptr<TimeSeries> sim_head_loss;
  std::unique_ptr<TimeSeries> consumption;
  std::unique_ptr<TimeSeries> sim_consumption;
  std::unique_ptr<TimeSeries> solver_consumption;
  std::unique_ptr<TimeSeries> upflow;
  std::unique_ptr<TimeSeries> sim_upflow;
  std::unique_ptr<TimeSeries> solver_upflow;
  std::unique_ptr<TimeSeries> committed_out;
  std::unique_ptr<TimeSeries> solver_committed_fraction;
  std::unique_ptr<TimeSeries> consumption_schedule_penalty;
  std::unique_ptr<TimeSeries> upflow_schedule_penalty;
  std::unique_ptr<XYT> original_pq_curves;
  // Each curve stage has its own storage, so changing the original curves does not refresh this
  // set or the final one.
  std::unique_ptr<XYT> convex_pq_curves;
  std::unique_ptr<XYT> final_pq_curves;
  std::unique_ptr<TimeSeries> max_cons;
  std::unique_ptr<TimeSeries> min_cons;
  std::unique_ptr<TimeSeries> fcr_n_droop_result;
  // fcr_d has separate up and down results where fcr_n has a single series, so code looping over
  // directions cannot treat them alike.
  std::unique_ptr<TimeSeries> fcr_d_up_droop_result;
  std::unique_ptr<TimeSeries> fcr_d_down_droop_result;
};
