// A generating unit: turbine and generator. An ordinary generator (type 7)
// has its own turbine-efficiency curves; a Pelton generator (type 8) owns a
// list of needle combinations, one of which lends it its limits and curves
// while a computation runs (needle_comb_lending.h).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/generator/reserve_unit.h"
#include "records/generator/unit_step_values.h"
#include "records/pq_curve/pq_point_grid.h"

class tarq_gen_reserve_capability;
class tarq_needle_comb;

inline constexpr int kGeneratorType = 7;
inline constexpr int kPeltonGeneratorType = 8;

class tarq_generator : public tarq_reserve_unit {
 public:
  explicit tarq_generator(std::string object_name, int number = 0);
  // Gives back lent needle-combination curves first, so that they are freed
  // once, with their needle combination.
  ~tarq_generator() override;
  std::string_view type_name() const override { return "generator"; }
  bool is_pump() const override { return false; }
  // Plant, reserve groups, commitment groups, needle combinations, busbar and
  // generator reserve capabilities; false (nothing changed) for other types.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  std::vector<tarq_needle_comb*> needle_combs;  // in connection order; not owned
  int selected_needle_comb = 0;                 // the needle combination whose data are lent
  int needle_comb_lent = 0;                     // set by the first lending, never cleared
  // The generator's own p_nom, p_min and p_max while a needle combination
  // lends it its limits; put back when the combination is given back.
  struct OwnLimits {
    double p_nom = 0.0;
    double p_min = 0.0;
    double p_max = 0.0;
  };
  std::optional<OwnLimits> own_limits_while_lent;
  int loading_rank = -1;                        // place in the uploading order; -1 until given
  int in_plant = 0;                             // 1 once connected to a plant
  PqPointGrid pq_points;
  std::vector<tarq_gen_reserve_capability*> reserve_capabilities;  // not owned
  unsigned char schedule_warned = 0;  // 1 once an unreachable schedule was reported
  // The largest and smallest production at the step's head, written by the
  // unit builders for the reserve rows of the same build.
  UnitStepValues max_production_work;
  UnitStepValues min_production_work;

  // Attributes, in catalogue order; the reserve inputs shared with the
  // pump are inherited.
  int id = 0;
  int water_course = 0;
  int gen_number = 0;
  int plant_number = -1;
  std::unique_ptr<TimeSeries> bid_area;
  std::unique_ptr<TimeSeries> prod_area_flag;
  int type = kGeneratorType;
  int num_needle_comb = 0;
  std::unique_ptr<TimeSeries> prod_area;
  int initial_state = -1;
  int penstock = 0;
  int separate_droop = 0;
  double p_min = 0.0;
  double p_max = 0.0;
  double p_nom = 0.0;
  std::unique_ptr<XY> gen_eff_curve;
  std::unique_ptr<XYN> turb_eff_curves;
  int affinity_eq_flag = 0;
  std::unique_ptr<TimeSeries> maintenance_flag;
  std::unique_ptr<TimeSeries> startcost;
  double startcost_const = 0.0;
  std::unique_ptr<TimeSeries> stopcost;
  double stopcost_const = 0.0;
  std::unique_ptr<XY> discharge_cost_curve;
  std::unique_ptr<TimeSeries> priority;
  std::unique_ptr<TimeSeries> priority_flag;  // flag series of priority
  std::unique_ptr<TimeSeries> committed_in;
  std::unique_ptr<TimeSeries> committed_flag;
  std::unique_ptr<TimeSeries> min_p_constr;
  std::unique_ptr<TimeSeries> min_p_constr_flag;
  std::unique_ptr<TimeSeries> max_p_constr;
  std::unique_ptr<TimeSeries> max_p_constr_flag;
  std::unique_ptr<TimeSeries> min_q_constr;
  std::unique_ptr<TimeSeries> min_q_constr_flag;
  std::unique_ptr<TimeSeries> max_q_constr;
  std::unique_ptr<TimeSeries> max_q_constr_flag;
  std::unique_ptr<XY> max_q_limit_rsv_down;
  std::unique_ptr<TimeSeries> upstream_min;
  std::unique_ptr<TimeSeries> upstream_min_flag;
  std::unique_ptr<TimeSeries> downstream_max;
  std::unique_ptr<TimeSeries> downstream_max_flag;
  std::unique_ptr<TimeSeries> production_schedule;
  std::unique_ptr<TimeSeries> production_schedule_flag;
  std::unique_ptr<TimeSeries> discharge_schedule;
  std::unique_ptr<TimeSeries> discharge_schedule_flag;
  std::unique_ptr<TimeSeries> fcr_mip_flag;
  std::unique_ptr<TimeSeries> p_fcr_min;
  std::unique_ptr<TimeSeries> p_fcr_n_min;
  std::unique_ptr<TimeSeries> p_fcr_d_min;
  std::unique_ptr<TimeSeries> p_fcr_max;
  std::unique_ptr<TimeSeries> p_fcr_n_max;
  std::unique_ptr<TimeSeries> p_fcr_d_max;
  std::unique_ptr<TimeSeries> p_frr_min;
  std::unique_ptr<TimeSeries> p_frr_max;
  std::unique_ptr<TimeSeries> ref_production;
  std::unique_ptr<TimeSeries> schedule_deviation_flag;
  std::unique_ptr<TimeSeries> gen_turn_off_limit;
  std::unique_ptr<TimeSeries> couple_fcr_delivery_flag;
  std::unique_ptr<TimeSeries> historical_production;
  int min_uptime = 0;
  int min_downtime = 0;
  std::unique_ptr<TimeSeries> min_uptime_flag;
  std::unique_ptr<TimeSeries> min_downtime_flag;
  std::unique_ptr<TimeSeries> rr_down_stop_mip_flag;
  std::unique_ptr<XY> min_discharge;
  std::unique_ptr<XY> max_discharge;
  std::unique_ptr<TimeSeries> historical_discharge;
  int only_spinning_rr_up = 0;
  std::unique_ptr<TimeSeries> gross_head_min;
  std::unique_ptr<TimeSeries> gross_head_max;
  std::unique_ptr<TimeSeries> gross_head_min_flag;
  std::unique_ptr<TimeSeries> gross_head_max_flag;
  std::unique_ptr<TimeSeries> startup_gross_head_min;
  std::unique_ptr<TimeSeries> startup_gross_head_min_flag;
  std::unique_ptr<TimeSeries> eff_head;
  std::unique_ptr<TimeSeries> sim_eff_head;
  std::unique_ptr<TimeSeries> head_loss;
  std::unique_ptr<TimeSeries> sim_head_loss;
  std::unique_ptr<TimeSeries> production;
  std::unique_ptr<TimeSeries> solver_production;
  std::unique_ptr<TimeSeries> sim_production;
  std::unique_ptr<TimeSeries> discharge;
  std::unique_ptr<TimeSeries> solver_discharge;
  std::unique_ptr<TimeSeries> sim_discharge;
  std::unique_ptr<TimeSeries> committed_out;
  std::unique_ptr<TimeSeries> solver_committed_fraction;
  std::unique_ptr<TimeSeries> production_schedule_penalty;
  std::unique_ptr<TimeSeries> discharge_schedule_penalty;
  std::unique_ptr<XYT> best_profit_q;
  std::unique_ptr<XYT> best_profit_p;
  std::unique_ptr<XYT> best_profit_q_p;
  std::unique_ptr<XYT> best_profit_needle_comb;
  std::unique_ptr<TimeSeries> startup_cost_mip_objective;
  std::unique_ptr<TimeSeries> startup_cost_total_objective;
  std::unique_ptr<TimeSeries> discharge_fee_objective;
  std::unique_ptr<TimeSeries> feeding_fee_objective;
  std::unique_ptr<TimeSeries> schedule_penalty;
  std::unique_ptr<TimeSeries> market_income;
  std::unique_ptr<XYT> original_pq_curves;
  std::unique_ptr<XYT> convex_pq_curves;
  std::unique_ptr<XYT> final_pq_curves;
  std::unique_ptr<TimeSeries> max_prod_individual;
  std::unique_ptr<TimeSeries> max_prod_all;
  std::unique_ptr<TimeSeries> max_prod_available;
  std::unique_ptr<TimeSeries> max_prod_spinning;
  std::unique_ptr<TimeSeries> min_prod_individual;
  std::unique_ptr<TimeSeries> min_prod_spinning;
  std::unique_ptr<TimeSeries> fcr_n_droop_result;
  std::unique_ptr<TimeSeries> fcr_d_up_droop_result;
  std::unique_ptr<TimeSeries> fcr_d_down_droop_result;
  std::unique_ptr<TimeSeries> fcr_binary_variable_result;
  std::unique_ptr<TimeSeries> pelton_rr_up_needle_commit;
};
