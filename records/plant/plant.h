// A hydropower plant: the owner of the plant attributes, the anchor of its
// generators and pumps, and the carrier of the links the head, loss,
// reserve, ramping and LP code follow. It exists twice: as this object and as
// its object record of kind 6 in the plant table; the two point at each
// other. Creation and release are in plant_records.h, the run preparation in
// plant_preparation.h, the operating state and heads in plant_state.h and
// plant_head.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time/time_resolution.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"

struct PlantOutletRecord;
class tarq_bid_group;
class tarq_discharge_group;
class tarq_gate;
class tarq_generator;
class tarq_plant_reserve_capability;
class tarq_production_group;
class tarq_pump;
class tarq_river;
struct TunnelNetwork;
namespace BP {
class TARQ_UNIT_COMBINATION;
}  // namespace BP

// A tunnel network at the plant's intake or outlet, with the plant's place
// in it; set by the tunnel-network code when it adds the plant.
struct PlantTunnelLink {
  TunnelNetwork* network = nullptr;  // not owned
  int network_number = -1;
  bool is_set = false;
  int node = -1;         // the plant's node position in the network
  int inflow_entry = -1;  // the plant's inflow entry in the network
};

// Room reserved for the units of a plant (more still attach).
inline constexpr int kPlantUnitRoom = 15;

class tarq_plant : public CoreObject, public ObjectRecordOwner {
 public:
  // `number` is the plant's position in the plant table.
  explicit tarq_plant(std::string object_name, int number = 0);
  ~tarq_plant() override;
  std::string_view type_name() const override { return "plant"; }
  // Accepts river, reservoir, tunnel, junction, discharge group, production
  // group, bid group, generator, pump, plant reserve capability and unit
  // combination; false (nothing changed) for any other type.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  int plant_number = 0;                 // position in the plant table; the plant index of LP tuples
  std::vector<tarq_generator*> generators;  // in attachment order; generator k has unit number k+1
  std::vector<tarq_pump*> pumps;            // in attachment order; pump k has number k+1
  tarq_river* river_below = nullptr;
  std::vector<tarq_discharge_group*> discharge_groups;
  std::vector<tarq_production_group*> production_groups;
  tarq_bid_group* bid_group = nullptr;  // the last connected; earlier ones keep the plant in their lists
  std::vector<tarq_plant_reserve_capability*> reserve_capabilities;
  std::vector<BP::TARQ_UNIT_COMBINATION*> unit_combinations;
  std::vector<tarq_river*> intake_bypass_rivers;   // filled by the run preparation
  std::vector<tarq_gate*> intake_bypass_gates;     // filled by the run preparation
  std::vector<tarq_gate*> tailrace_bypass_gates;   // filled by the run preparation
  std::vector<tarq_river*> tailrace_bypass_rivers; // filled by the run preparation
  int river_tailrace = 0;  // 1 when the tailrace bypass is the river below
  // The production values are scaled by the ownership: a later preparation
  // of the changed model leaves the plant alone.
  bool ownership_scaled = false;
  PlantTunnelLink inlet_network;
  PlantTunnelLink outlet_network;
  double inlet_tunnel_loss_factor = 0.0;
  double outlet_tunnel_loss_factor = 0.0;
  const PlantOutletRecord* shared_outlet = nullptr;  // an outlet shared with other plants; not owned
  // Set while a unit's PQ curve is built without the losses the plant's
  // power-loss rows hold: the head lost on the governing path of the
  // junction above then counts 0 for the plant.
  bool junction_loss_left_out = false;
  // The block time axes of "block_generation_mwh" and "block_generation_m3s",
  // built from them on first use by the block terms and kept.
  std::unique_ptr<TimeResolution> production_block_axis;
  std::unique_ptr<TimeResolution> discharge_block_axis;
  // The steps at which the run found no gross head (1) and took the plant
  // out, beside the "maintenance_flag" the model gives, which the run does
  // not change. Made on first use; every optimisation run starts it afresh.
  std::unique_ptr<TimeSeries> head_maintenance;

  // Attributes, in catalogue order.
  int id = 0;
  int water_course = 0;
  int type = 0;
  std::unique_ptr<TimeSeries> bid_area;
  int num_gen = 0;
  int num_pump = 0;
  double less_distribution_eps = 0.001;
  double merged_prod_min_value = 0.0;
  double merged_prod_max_value = 0.0;
  std::unique_ptr<TimeSeries> ramp_step_method;
  std::unique_ptr<TimeSeries> ramp_step_method_inc;
  double latitude = 0.0;
  double longitude = 0.0;
  double power_head_optimization_factor = 1.0;
  double ownership = 100.0;
  std::unique_ptr<TimeSeries> prod_area;
  std::unique_ptr<TimeSeries> prod_area_flag;
  double prod_factor = 0.0;
  double outlet_line = 0.0;
  std::unique_ptr<TimeSeries> intake_line;
  std::vector<double> main_loss;
  std::vector<double> penstock_loss;
  std::unique_ptr<XYN> tailrace_loss;
  std::unique_ptr<TimeSeries> tailrace_loss_from_bypass_flag;
  std::unique_ptr<XYN> intake_loss;
  std::unique_ptr<TimeSeries> intake_loss_from_bypass_flag;
  std::unique_ptr<TimeSeries> tides;
  int time_delay = 0;
  std::unique_ptr<XY> shape_discharge;
  std::unique_ptr<TimeSeries> discharge_fee;
  std::unique_ptr<TimeSeries> discharge_fee_flag;
  std::unique_ptr<XY> discharge_cost_curve;
  std::unique_ptr<TimeSeries> feeding_fee;
  std::unique_ptr<TimeSeries> feeding_fee_flag;
  std::unique_ptr<TimeSeries> production_fee;
  std::unique_ptr<TimeSeries> production_fee_flag;
  std::unique_ptr<TimeSeries> consumption_fee;
  std::unique_ptr<TimeSeries> consumption_fee_flag;
  std::unique_ptr<TimeSeries> linear_startup_flag;
  std::unique_ptr<TimeSeries> maintenance_flag;
  std::unique_ptr<TimeSeries> mip_flag;
  std::unique_ptr<TimeSeries> mip_length;
  std::unique_ptr<TimeSeries> mip_length_flag;
  std::vector<int> gen_priority;
  std::unique_ptr<TimeSeries> n_seg_down;
  std::unique_ptr<TimeSeries> n_seg_up;
  std::unique_ptr<TimeSeries> n_mip_seg_down;
  std::unique_ptr<TimeSeries> n_mip_seg_up;
  std::unique_ptr<TimeSeries> dyn_pq_seg_flag;
  std::unique_ptr<TimeSeries> dyn_mip_pq_seg_flag;
  std::unique_ptr<TimeSeries> build_original_pq_curves_by_discharge_limits;
  std::unique_ptr<TimeSeries> min_p_constr;
  std::unique_ptr<TimeSeries> min_p_constr_flag;
  std::unique_ptr<TimeSeries> min_p_penalty_flag;
  std::unique_ptr<TimeSeries> min_p_penalty_cost;
  std::unique_ptr<TimeSeries> min_p_penalty_cost_flag;
  std::unique_ptr<TimeSeries> max_p_constr;
  std::unique_ptr<TimeSeries> max_p_constr_flag;
  std::unique_ptr<TimeSeries> max_p_penalty_flag;
  std::unique_ptr<TimeSeries> max_p_penalty_cost;
  std::unique_ptr<TimeSeries> max_p_penalty_cost_flag;
  std::unique_ptr<TimeSeries> min_q_constr;
  std::unique_ptr<TimeSeries> min_q_constr_flag;
  std::unique_ptr<TimeSeries> min_q_penalty_flag;
  std::unique_ptr<TimeSeries> min_q_penalty_cost;
  std::unique_ptr<TimeSeries> min_q_penalty_cost_flag;
  std::unique_ptr<TimeSeries> max_q_constr;
  std::unique_ptr<TimeSeries> max_q_constr_flag;
  std::unique_ptr<TimeSeries> max_q_penalty_flag;
  std::unique_ptr<TimeSeries> max_q_penalty_cost;
  std::unique_ptr<TimeSeries> max_q_penalty_cost_flag;
  std::unique_ptr<XY> max_q_limit_rsv_up;
  std::unique_ptr<XY> max_q_limit_rsv_down;
  std::unique_ptr<TimeSeries> production_schedule;
  std::unique_ptr<TimeSeries> production_schedule_flag;
  std::unique_ptr<TimeSeries> discharge_schedule;
  std::unique_ptr<TimeSeries> discharge_schedule_flag;
  std::unique_ptr<TimeSeries> consumption_schedule;
  std::unique_ptr<TimeSeries> consumption_schedule_flag;
  std::unique_ptr<TimeSeries> upflow_schedule;
  std::unique_ptr<TimeSeries> upflow_schedule_flag;
  double sched_penalty_cost_down = kValueNotGiven;
  double sched_penalty_cost_up = kValueNotGiven;
  std::unique_ptr<TimeSeries> power_ramping_up;
  std::unique_ptr<TimeSeries> power_ramping_up_flag;  // flag series of power_ramping_up
  std::unique_ptr<TimeSeries> power_ramping_down;
  std::unique_ptr<TimeSeries> power_ramping_down_flag;  // flag series of power_ramping_down
  std::unique_ptr<TimeSeries> discharge_ramping_up;
  std::unique_ptr<TimeSeries> discharge_ramping_up_flag;  // flag series of discharge_ramping_up
  std::unique_ptr<TimeSeries> discharge_ramping_down;
  std::unique_ptr<TimeSeries> discharge_ramping_down_flag;  // flag series of discharge_ramping_down
  std::unique_ptr<TimeSeries> block_merge_tolerance;
  std::unique_ptr<TimeSeries> block_generation_mwh;
  std::unique_ptr<TimeSeries> block_generation_m3s;
  std::unique_ptr<TimeSeries> frr_up_min;
  std::unique_ptr<TimeSeries> frr_up_max;
  std::unique_ptr<TimeSeries> frr_down_min;
  std::unique_ptr<TimeSeries> frr_down_max;
  std::unique_ptr<TimeSeries> rr_up_min;
  std::unique_ptr<TimeSeries> rr_down_min;
  std::unique_ptr<TimeSeries> frr_symmetric_flag;
  std::unique_ptr<TimeSeries> bp_dyn_wv_flag;
  std::unique_ptr<TimeSeries> ref_prod;
  std::unique_ptr<TimeSeries> plant_unbalance_recommit;
  std::unique_ptr<TimeSeries> spinning_reserve_up_max;
  std::unique_ptr<TimeSeries> spinning_reserve_down_max;
  std::unique_ptr<XYN> ramping_steps;
  std::string ramping_steps_direction = "BOTH";
  std::unique_ptr<TimeSeries> relax_ramping_steps_on_shutdown;
  std::unique_ptr<TimeSeries> relax_ramping_steps_on_startup;
  std::unique_ptr<TimeSeries> discharge_rolling_ramping_penalty_cost;
  std::unique_ptr<TimeSeries> discharge_period_ramping_penalty_cost;
  std::unique_ptr<XYT> average_discharge_rolling_ramping_up;
  std::unique_ptr<XYT> average_discharge_rolling_ramping_down;
  std::unique_ptr<XYT> limit_discharge_rolling_ramping_up;
  std::unique_ptr<XYT> limit_discharge_rolling_ramping_down;
  std::unique_ptr<XYT> average_discharge_period_ramping_up;
  std::unique_ptr<XYT> average_discharge_period_ramping_down;
  std::unique_ptr<XYT> limit_discharge_period_ramping_up;
  std::unique_ptr<XYT> limit_discharge_period_ramping_down;
  std::unique_ptr<TimeSeries> historical_discharge;
  std::unique_ptr<SY> average_discharge_period_ramping_up_offset;
  std::unique_ptr<SY> average_discharge_period_ramping_down_offset;
  std::unique_ptr<SY> limit_discharge_period_ramping_up_offset;
  std::unique_ptr<SY> limit_discharge_period_ramping_down_offset;
  double fcr_n_up_activation_time = -1.0;
  double fcr_n_down_activation_time = -1.0;
  double fcr_d_up_activation_time = -1.0;
  double fcr_d_down_activation_time = -1.0;
  double frr_up_activation_time = -1.0;
  double frr_down_activation_time = -1.0;
  double rr_up_activation_time = -1.0;
  double rr_down_activation_time = -1.0;
  std::unique_ptr<TimeSeries> fcr_n_up_activation_factor;
  std::unique_ptr<TimeSeries> fcr_n_down_activation_factor;
  std::unique_ptr<TimeSeries> fcr_d_up_activation_factor;
  std::unique_ptr<TimeSeries> fcr_d_down_activation_factor;
  std::unique_ptr<TimeSeries> frr_up_activation_factor;
  std::unique_ptr<TimeSeries> frr_down_activation_factor;
  std::unique_ptr<TimeSeries> rr_up_activation_factor;
  std::unique_ptr<TimeSeries> rr_down_activation_factor;
  std::unique_ptr<TimeSeries> fcr_n_up_activation_penalty_cost;
  std::unique_ptr<TimeSeries> fcr_n_down_activation_penalty_cost;
  std::unique_ptr<TimeSeries> fcr_d_up_activation_penalty_cost;
  std::unique_ptr<TimeSeries> fcr_d_down_activation_penalty_cost;
  std::unique_ptr<TimeSeries> frr_up_activation_penalty_cost;
  std::unique_ptr<TimeSeries> frr_down_activation_penalty_cost;
  std::unique_ptr<TimeSeries> rr_up_activation_penalty_cost;
  std::unique_ptr<TimeSeries> rr_down_activation_penalty_cost;
  std::unique_ptr<TimeSeries> sum_reserve_up_max;
  std::unique_ptr<TimeSeries> sum_reserve_down_max;
  std::unique_ptr<TimeSeries> max_q_reserve_constr;
  std::unique_ptr<TimeSeries> min_q_reserve_constr;
  std::unique_ptr<TimeSeries> max_q_reserve_constr_penalty_cost;
  std::unique_ptr<TimeSeries> min_q_reserve_constr_penalty_cost;
  std::unique_ptr<TimeSeries> sum_reserve_up_max_penalty_cost;
  std::unique_ptr<TimeSeries> sum_reserve_down_max_penalty_cost;
  double reserve_tactical_activation_cost_scaling = -1.0;
  std::unique_ptr<TimeSeries> coupled_fcr_activation_flag;
  std::unique_ptr<TimeSeries> ramping_step_reference_discharge;
  int min_uptime = 0;
  int min_downtime = 0;
  std::unique_ptr<TimeSeries> min_uptime_flag;
  std::unique_ptr<TimeSeries> min_downtime_flag;
  std::unique_ptr<TimeSeries> historical_production;
  std::unique_ptr<TimeSeries> historical_consumption;
  std::unique_ptr<TimeSeries> simultanous_generating_pumping_flag;
  std::string max_prod_reserve_strategy = "NOT SET";
  std::string min_prod_reserve_strategy = "NOT SET";
  std::unique_ptr<TimeSeries> max_prod_reserve_penalty_cost;
  std::unique_ptr<TimeSeries> min_prod_reserve_penalty_cost;
  std::unique_ptr<TimeSeries> strict_pq_uploading_flag;
  int strict_pq_uploading_upon_detection = 0;
  std::unique_ptr<TimeSeries> min_consumption;
  std::unique_ptr<TimeSeries> min_consumption_flag;
  std::unique_ptr<TimeSeries> min_consumption_penalty_flag;
  std::unique_ptr<TimeSeries> min_consumption_penalty_cost;
  std::unique_ptr<TimeSeries> max_consumption;
  std::unique_ptr<TimeSeries> max_consumption_flag;
  std::unique_ptr<TimeSeries> max_consumption_penalty_flag;
  std::unique_ptr<TimeSeries> max_consumption_penalty_cost;
  std::unique_ptr<TimeSeries> min_upflow;
  std::unique_ptr<TimeSeries> min_upflow_flag;
  std::unique_ptr<TimeSeries> min_upflow_penalty_flag;
  std::unique_ptr<TimeSeries> min_upflow_penalty_cost;
  std::unique_ptr<TimeSeries> max_upflow;
  std::unique_ptr<TimeSeries> max_upflow_flag;
  std::unique_ptr<TimeSeries> max_upflow_penalty_flag;
  std::unique_ptr<TimeSeries> max_upflow_penalty_cost;
  std::unique_ptr<TimeSeries> min_consumption_include_reserves_flag;
  std::unique_ptr<TimeSeries> max_consumption_include_reserves_flag;
  std::unique_ptr<TimeSeries> production;
  std::unique_ptr<TimeSeries> solver_production;
  std::unique_ptr<TimeSeries> sim_production;
  // Water still in the outlet delay when a simulation ends (Mm3).
  double sim_delayed_water_vol = 0.0;
  std::unique_ptr<TimeSeries> prod_unbalance;
  std::unique_ptr<TimeSeries> consumption;
  std::unique_ptr<TimeSeries> sim_consumption;
  std::unique_ptr<TimeSeries> solver_consumption;
  std::unique_ptr<TimeSeries> cons_unbalance;
  std::unique_ptr<TimeSeries> discharge;
  std::unique_ptr<TimeSeries> solver_discharge;
  std::unique_ptr<TimeSeries> sim_discharge;
  std::unique_ptr<TimeSeries> upflow;
  std::unique_ptr<TimeSeries> sim_upflow;
  std::unique_ptr<TimeSeries> solver_upflow;
  std::unique_ptr<TimeSeries> gross_head;
  std::unique_ptr<TimeSeries> eff_head;
  std::unique_ptr<TimeSeries> head_loss;
  std::unique_ptr<TimeSeries> min_p_penalty;
  std::unique_ptr<TimeSeries> max_p_penalty;
  std::unique_ptr<TimeSeries> min_q_penalty;
  std::unique_ptr<TimeSeries> max_q_penalty;
  std::unique_ptr<TimeSeries> p_constr_penalty;
  std::unique_ptr<TimeSeries> q_constr_penalty;
  std::unique_ptr<TimeSeries> schedule_up_penalty;
  std::unique_ptr<TimeSeries> schedule_down_penalty;
  std::unique_ptr<TimeSeries> schedule_penalty;
  std::unique_ptr<TimeSeries> max_prod_all;
  std::unique_ptr<TimeSeries> max_prod_available;
  std::unique_ptr<TimeSeries> max_prod_spinning;
  std::unique_ptr<TimeSeries> min_prod_spinning;
  std::unique_ptr<XYT> best_profit_q;
  std::unique_ptr<XYT> best_profit_mc;
  std::unique_ptr<XYT> best_profit_ac;
  std::unique_ptr<XYT> best_profit_commitment_cost;
  std::unique_ptr<XYT> best_profit_bid_matrix;
  int times_of_wrong_pq_uploading = 0;
  std::unique_ptr<TimeSeries> max_prod_reserve_violation;
  std::unique_ptr<TimeSeries> min_prod_reserve_violation;
  std::unique_ptr<TimeSeries> min_consumption_penalty;
  std::unique_ptr<TimeSeries> max_consumption_penalty;
  std::unique_ptr<TimeSeries> min_upflow_penalty;
  std::unique_ptr<TimeSeries> max_upflow_penalty;
  std::unique_ptr<TimeSeries> consumption_penalty_cost;
  std::unique_ptr<TimeSeries> upflow_penalty_cost;
  std::unique_ptr<TimeSeries> incorrect_pq_uploading;

  // Periods of the plant's own commitment decisions (several model steps may
  // share one), or none: then every model step decides on its own.
  std::unique_ptr<TimeResolution> own_time_resolution;
};
