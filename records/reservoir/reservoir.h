// A reservoir of a regulated watercourse: its inputs and results, its place
// in the hydraulic topology (its object record, kind 4) and the partners it
// keeps lists of. The level-volume relation and the other operations on a
// reservoir are in reservoir_levels.h, reservoir_history.h and
// reservoir_topology.h; its program terms in reservoir_lp.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/reservoir/cut_correction.h"

class cut_group;
class cut_inflow_series;
class tarq_river;
class tarq_sys;

class tarq_reservoir : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "reservoir"; }
  // Links the other end of a relation from this reservoir, chosen by its
  // type name: plants, gates, tunnels, junctions and junction gates by their
  // records; rivers, cut groups, cut inflow series and volume constraints by
  // the lists on both sides. Refuses any other type.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  int reservoir_index = 0;                   // position in the reservoir table; the index of its LP tuples
  std::vector<tarq_river*> outgoing_rivers;  // rivers below, in the order of connection
  std::vector<tarq_river*> incoming_rivers;  // rivers ending in the reservoir, in the order of connection
  cut_group* cuts = nullptr;                 // the water-value cut group connected last, if any
  cut_inflow_series* cut_inflows = nullptr;  // the cut inflow series connected last, if any
  // Whether a positive start volume wins over a positive start level;
  // cleared in every reservoir by model preparation when the setting
  // "prefer_start_vol" is 0.
  bool prefer_start_volume = true;
  std::string unit_text = "MM3";

  // Attributes, in catalogue order.
  int id = 0;
  int water_course = 0;
  int type = 0;
  int energy_value_converted = 0;
  double latitude = 0.0;
  double longitude = 0.0;
  double max_vol = 0.0;
  double lrl = 0.0;
  double hrl = 0.0;
  std::unique_ptr<XY> vol_head;
  std::unique_ptr<XY> head_area;
  std::unique_ptr<TimeSeries> elevation_adjustment;
  double start_vol = 0.0;
  double start_head = 0.0;
  std::unique_ptr<TimeSeries> inflow;
  std::unique_ptr<TimeSeries> inflow_flag;
  std::unique_ptr<TimeSeries> sim_inflow_flag;
  std::unique_ptr<XY> flow_descr;
  std::unique_ptr<TimeSeries> overflow_mip_flag;
  std::unique_ptr<TimeSeries> overflow_cost;
  std::unique_ptr<TimeSeries> overflow_cost_flag;
  std::unique_ptr<TimeSeries> min_vol_constr;
  std::unique_ptr<TimeSeries> min_vol_constr_flag;
  std::unique_ptr<TimeSeries> max_vol_constr;
  std::unique_ptr<TimeSeries> max_vol_constr_flag;
  std::unique_ptr<TimeSeries> min_head_constr;
  std::unique_ptr<TimeSeries> min_head_constr_flag;
  std::unique_ptr<TimeSeries> max_head_constr;
  std::unique_ptr<TimeSeries> max_head_constr_flag;
  std::unique_ptr<TimeSeries> tactical_limit_min;
  std::unique_ptr<TimeSeries> tactical_limit_min_flag;
  std::unique_ptr<TimeSeries> tactical_cost_min;
  std::unique_ptr<TimeSeries> tactical_cost_min_flag;
  std::unique_ptr<TimeSeries> tactical_limit_max;
  std::unique_ptr<TimeSeries> tactical_limit_max_flag;
  std::unique_ptr<TimeSeries> tactical_cost_max;
  std::unique_ptr<TimeSeries> tactical_cost_max_flag;
  std::unique_ptr<TimeSeries> tactical_level_limit_min;
  std::unique_ptr<TimeSeries> tactical_level_limit_max;
  std::unique_ptr<TimeSeries> upper_slack;
  std::unique_ptr<TimeSeries> lower_slack;
  std::unique_ptr<TimeSeries> schedule;
  std::unique_ptr<TimeSeries> schedule_flag;
  std::unique_ptr<TimeSeries> sim_volume_schedule;
  std::unique_ptr<TimeSeries> sim_level_schedule;
  std::unique_ptr<TimeSeries> volume_ramping_up;
  std::unique_ptr<TimeSeries> volume_ramping_up_flag;  // flag series of volume_ramping_up
  std::unique_ptr<TimeSeries> volume_ramping_down;
  std::unique_ptr<TimeSeries> volume_ramping_down_flag;  // flag series of volume_ramping_down
  std::unique_ptr<TimeSeries> level_ramping_up;
  std::unique_ptr<TimeSeries> level_ramping_up_flag;  // flag series of level_ramping_up
  std::unique_ptr<TimeSeries> level_ramping_down;
  std::unique_ptr<TimeSeries> level_ramping_down_flag;  // flag series of level_ramping_down
  std::unique_ptr<XYN> water_value_input;
  double energy_value_input = 0.0;
  std::unique_ptr<XY> peak_volume_cost_curve;
  std::unique_ptr<XY> flood_volume_cost_curve;
  std::unique_ptr<TimeSeries> evaporation_rate;
  std::unique_ptr<TimeSeries> level_rolling_ramping_penalty_cost;
  std::unique_ptr<TimeSeries> level_period_ramping_penalty_cost;
  std::unique_ptr<XYT> average_level_rolling_ramping_up;
  std::unique_ptr<XYT> average_level_rolling_ramping_down;
  std::unique_ptr<XYT> limit_level_rolling_ramping_up;
  std::unique_ptr<XYT> limit_level_rolling_ramping_down;
  std::unique_ptr<XYT> average_level_period_ramping_up;
  std::unique_ptr<XYT> average_level_period_ramping_down;
  std::unique_ptr<XYT> limit_level_period_ramping_up;
  std::unique_ptr<XYT> limit_level_period_ramping_down;
  std::unique_ptr<TimeSeries> historical_level;
  std::unique_ptr<SY> average_level_period_ramping_up_offset;
  std::unique_ptr<SY> average_level_period_ramping_down_offset;
  std::unique_ptr<SY> limit_level_period_ramping_up_offset;
  std::unique_ptr<SY> limit_level_period_ramping_down_offset;
  std::unique_ptr<XYT> volume_nonseq_ramping_limit_up;
  std::unique_ptr<XYT> volume_nonseq_ramping_limit_down;
  std::unique_ptr<XYT> volume_amplitude_ramping_limit_up;
  std::unique_ptr<XYT> volume_amplitude_ramping_limit_down;
  std::unique_ptr<XYT> level_nonseq_ramping_limit_up;
  std::unique_ptr<XYT> level_nonseq_ramping_limit_down;
  std::unique_ptr<XYT> level_amplitude_ramping_limit_up;
  std::unique_ptr<XYT> level_amplitude_ramping_limit_down;
  std::unique_ptr<XYT> dynamic_level_limit;
  std::unique_ptr<SY> dynamic_level_limit_offset;
  std::unique_ptr<TimeSeries> dynamic_level_limit_penalty_cost;
  std::unique_ptr<TimeSeries> storage;
  std::unique_ptr<TimeSeries> sim_storage;
  std::unique_ptr<TimeSeries> head;
  std::unique_ptr<TimeSeries> area;
  std::unique_ptr<TimeSeries> sim_head;
  std::unique_ptr<TimeSeries> sim_inflow;
  std::unique_ptr<TimeSeries> sim_water_surplus;
  std::unique_ptr<TimeSeries> sim_water_deficit;
  std::unique_ptr<TimeSeries> endpoint_penalty;
  std::unique_ptr<TimeSeries> penalty;
  std::unique_ptr<TimeSeries> tactical_penalty_up;
  std::unique_ptr<TimeSeries> tactical_penalty_down;
  std::unique_ptr<TimeSeries> end_penalty;
  std::unique_ptr<TimeSeries> penalty_nok;
  std::unique_ptr<TimeSeries> tactical_penalty;
  std::unique_ptr<TimeSeries> water_value_global_result;
  std::unique_ptr<TimeSeries> water_value_local_result;
  std::unique_ptr<TimeSeries> energy_value_local_result;
  std::unique_ptr<TimeSeries> end_value;
  std::unique_ptr<TimeSeries> change_in_end_value;
  std::unique_ptr<TimeSeries> vow_in_transit;
  double calc_global_water_value = 0.0;
  double energy_conversion_factor = 0.0;
  std::unique_ptr<XYN> water_value_cut_result;
  int added_to_network = 0;
  int network_no = 0;
  std::unique_ptr<TimeSeries> peak_volume_penalty;
  std::unique_ptr<TimeSeries> flood_volume_penalty;
  std::unique_ptr<TimeSeries> linearized_level;

  // Water-value links, not attributes; none owned. The plant below and the
  // pump source are set by the energy conversion.
  const ObjectRecord* plant_below = nullptr;  // the plant that gave energy_conversion_factor
  tarq_reservoir* pump_source = nullptr;  // for a pump-filled reservoir: the one the pump draws from
  // The single end water value: a value (1e40: none) and its unit code
  // (NOK/MM3 or NOK/MWH).
  double end_water_value = kValueNotGiven;
  int end_water_value_unit = 0;

  // Not an attribute: the unit word of the last STARTRES section of a model
  // file that listed the reservoir; "meter", "METER" or "Meter" mark its start
  // value as a level (start_head), anything else as a volume (start_vol).
  std::string startres_unit;
  // Not an attribute: the cut correction of a "cut_corr" section; null until
  // one was read.
  std::unique_ptr<CutCorrection> cut_correction;
};

// Makes a reservoir named `name` and files its record (kind 4) at the end of
// the system's reservoir table, which grows by 50 slots when full. The
// reservoir's `id` and reservoir index are the number of reservoirs before
// it. A name longer than 107 characters throws TarqCoreException before
// anything is made. Returns the record; the table owns record and object.
ObjectRecord* TARQ_reservoir_create(tarq_sys& system, std::string_view name);

// Destroys the reservoir of the record and frees the record with its
// initial-value block. A null record, or one without an object, is left
// alone. Returns 0.
int TARQ_reservoir_release(ObjectRecord* record);
