// The simulator's state record, owned by the system object and kept between
// runs: the settings that commands set, the sub-step schedule, the quantity
// vectors, the output rows, and the component records of the last run with
// the index that finds each from its model object. The component records are
// declared by the simulator; the state is made and destroyed there too
// (TARQ_sim_new_state, SimulatorStateDeleter), where their types are
// complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class tarq_sys;
class tarq_creek_intake;
class tarq_gate;
class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_reservoir;
class tarq_river;
struct ObjectRecord;
struct TunnelNetwork;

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
struct SimGate;

// The ordinary sub-step of the simulator until "set simtimestep" gives
// another, in seconds.
inline constexpr double kDefaultInternalStep = 20.0;

// Component records owned by the state, in build order.
template <typename T>
using SimRecordList = std::vector<std::unique_ptr<T>>;

// Finds the component record of a model object: filled as each record is
// filed, so that it names only records its lists own. Model objects carry
// no pointer to the simulator's records. The build and the linking look
// records up here; the time loop reads what the linking resolved.
template <typename Model, typename Record>
class SimRecordIndex {
 public:
  // The object's record; null for an object without one, and for null.
  Record* find(const Model* object) const {
    const auto found = records_.find(object);
    return found != records_.end() ? found->second : nullptr;
  }
  void add(const Model& object, Record& record) { records_[&object] = &record; }
  std::size_t size() const { return records_.size(); }

 private:
  std::unordered_map<const Model*, Record*> records_;
};

// What a run builds: one list of component records per object kind, owned
// in build order, and the index that finds them. It is replaced whole
// before every run and goes with the state, so a record and every way of
// reaching it go together, whatever kinds are added here.
struct SimComponents {
  SimComponents();
  ~SimComponents();
  SimComponents(SimComponents&&) noexcept;
  SimComponents& operator=(SimComponents&&) noexcept;
  SimComponents(const SimComponents&) = delete;
  SimComponents& operator=(const SimComponents&) = delete;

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

  // The records above, found from their model objects (a junction and a
  // junction gate from their object record, which both kinds have); a
  // penstock or a delay line is reached through its plant's record.
  SimRecordIndex<tarq_gate, SimGate> gate_records;
  SimRecordIndex<tarq_river, SimRiver> river_records;
  SimRecordIndex<tarq_generator, SimGenerator> generator_records;
  SimRecordIndex<tarq_pump, SimPump> pump_records;
  SimRecordIndex<ObjectRecord, SimJunction> junction_records;
  SimRecordIndex<tarq_creek_intake, SimCreekIntake> creek_intake_records;
  SimRecordIndex<TunnelNetwork, SimTunnelNetwork> tunnel_network_records;
  SimRecordIndex<tarq_reservoir, SimReservoir> reservoir_records;
  SimRecordIndex<tarq_plant, SimPlant> plant_records;
};

// The component lists are the state's own members (state.plants), as every
// part of the simulator reads them.
struct SimulatorState : SimComponents {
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
  double internal_step = kDefaultInternalStep;  // seconds; the ordinary sub-steps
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
  std::vector<std::string> quantity_names;         // in index order
  std::int32_t ocean_volume_index = 0;
  std::int32_t ocean_height_index = 0;
  std::int32_t table_points = 100;    // base number of points of the lookup tables
  // The scenario the run simulates (position in the system's list).
  std::int32_t scenario = 0;
  // Copy of the global setting "print_sim_inflow" taken at every run:
  // non-zero drives reservoirs by their volume schedules.
  std::int32_t print_inflow = 0;
};
