// The simulator's state record, owned by the system object and kept between
// runs: the settings that commands set, the sub-step schedule, the quantity
// vectors, the output rows and one list of component records per object
// kind. The component records are declared by the simulator; the state is
// made and destroyed there too (TARQ_sim_new_state, SimulatorStateDeleter),
// where their types are complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tarq_sys;

struct SimScheduleGate;
struct SimPercentGate;
struct SimFunctionGate;
struct SimSpillGate;
struct SimRiver;
struct SimGenerator;
struct SimPump;
struct SimPenstock;
struct SimJunction;
struct SimCreekIntake;
struct SimDelay;
struct SimTunnelNetwork;
struct SimReservoir;
struct SimPlant;

// Component records owned by the state, in build order.
template <typename T>
using SimRecordList = std::vector<std::unique_ptr<T>>;

struct SimulatorState {
  SimulatorState();
  ~SimulatorState();
  SimulatorState(const SimulatorState&) = delete;
  SimulatorState& operator=(const SimulatorState&) = delete;

  tarq_sys* owner = nullptr;          // set by the simulation driver at every run
  // Which unit series drive the run: 0 production schedules, 1 discharge
  // schedules, 2 optimised production, 3 optimised discharge.
  std::int32_t simulation_mode = 0;
  std::int32_t horizon_seconds = 0;
  double short_step = 20.0;           // seconds; the short sub-steps at the start of each step
  double internal_step = 20.0;        // seconds; the ordinary sub-steps
  std::int32_t substep_count = 0;
  std::vector<std::int32_t> substeps_per_step;     // per horizon step
  std::vector<double> substep_length;              // per sub-step, seconds
  std::int32_t horizon_steps = 0;
  std::vector<std::int32_t> step_seconds;          // per horizon step
  std::vector<std::int32_t> substep_horizon_step;  // per sub-step
  std::int32_t output_resolution = 3600;  // seconds per output step
  double output_rate = 1.0 / 3600.0;  // 1 / output_resolution
  std::int32_t output_count = 0;      // output steps in the horizon
  std::vector<std::int32_t> substep_output_step;   // per sub-step: the output step it starts in
  std::int32_t quantity_count = 0;
  std::vector<double> previous_values;             // per quantity
  std::vector<double> current_values;              // per quantity
  std::vector<std::vector<double>> output_rows;    // per output step, per quantity
  SimRecordList<SimScheduleGate> schedule_gates;
  SimRecordList<SimPercentGate> percent_gates;
  SimRecordList<SimFunctionGate> function_gates;
  SimRecordList<SimSpillGate> spill_gates;
  SimRecordList<SimRiver> rivers;
  SimRecordList<SimGenerator> generators;
  SimRecordList<SimPump> pumps;
  SimRecordList<SimPenstock> penstocks;
  SimRecordList<SimJunction> junctions;
  SimRecordList<SimCreekIntake> creek_intakes;
  SimRecordList<SimDelay> delays;
  SimRecordList<SimTunnelNetwork> tunnel_networks;
  SimRecordList<SimReservoir> reservoirs;
  // The reservoirs in the order the time loop integrates them: every
  // reservoir after those that spill into it, so that a spill reaches its
  // receiver in the sub-step it leaves, whatever the order of the table.
  std::vector<SimReservoir*> reservoir_order;
  SimRecordList<SimPlant> plants;
  std::vector<std::string> quantity_names;         // in index order
  std::int32_t ocean_volume_index = 0;
  std::int32_t ocean_height_index = 0;
  std::int32_t table_points = 100;    // base number of points of the lookup tables
  // Copy of the global setting "print_sim_inflow" taken at every run:
  // non-zero drives reservoirs by their volume schedules.
  std::int32_t print_inflow = 0;
};
