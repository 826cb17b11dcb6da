// tarq_sys: the system object of one model. It owns the settings, the object
// tables and lists, the relations, the time axis, the message state, the LP
// structures and the binding to the solver plug-in; nearly every function of
// the model and optimisation layers takes it first.
//
// The solver plug-in receives the system object itself and reads and writes
// some members directly (settings, message_services, solver_holder,
// solver_abort, lp_matrix, lp_problem, mip_progress_log, current_iteration).
// Both deliverables compile this one declaration, so the member order is part
// of the interface: never move or remove a member without rebuilding both.
// Members are destroyed in reverse declaration order, which is the order in
// which their release is due.
#pragma once

#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/lp_catalogue.h"
#include "core/messages/message_state.h"
#include "core/messages/progress_ring.h"
#include "core/messages/report_file_io.h"
#include "core/messages/report_counters.h"
#include "core/settings/global_settings.h"
#include "core/settings/ignore_data_entry.h"
#include "core/settings/input_files.h"
#include "core/settings/solver_records.h"
#include "core/system_use.h"
#include "core/time/time_resolution.h"

// The system record holds the objects of the higher layers by pointer only:
// a change to one object's record rebuilds just the files that use it.
struct CutInputRecord;
struct CutOrderTable;
struct DeltameterLinearisation;
struct MultiObjectRestriction;
struct NamedObjectList;
struct NeedleCombUnitTable;
struct NetworkAreaTable;
struct PlantOutletRecord;
struct ReservoirNameList;
struct SimulatorState;
struct TunnelNetwork;
class LpIndexRegistry;
class LpMatrix;
class MessageTypeList;
class TARQ_MULTI_MARKET;
class TARQ_OBJECTIVE;
class cut_group;
class cut_inflow_series;
class tarq_ac_line;
class tarq_battery;
class tarq_bid_group;
class tarq_busbar;
class tarq_commit_group;
class tarq_contract;
class tarq_dc_line;
class tarq_discharge_group;
class tarq_flow_constraint;
class tarq_gen_reserve_capability;
class tarq_generator;
class tarq_interlock_constraint;
class tarq_lp_model;
class tarq_needle_comb;
class tarq_needle_comb_reserve_capability;
class tarq_plant_reserve_capability;
class tarq_production_group;
class tarq_pump;
class tarq_pump_reserve_capability;
class tarq_reserve_group;
class tarq_river;
class tarq_scenario;
class tarq_solar;
class tarq_thermal_unit;
class tarq_volume_constraint;
class tarq_wind;
namespace BP {
class TARQ_UNIT_COMBINATION;
}  // namespace BP

class XYN;
class tarq_lib_system;

// The plug-in's entry points (C linkage in the plug-in).
using TarqCallSolverFn = int (*)(tarq_sys* system, int iteration, char* status_text, bool has_mip);
using TarqCloseSolverFn = int (*)(tarq_sys* system);

// Releases the simulator state through the simulator's own release first.
// The simulator defines both this and the state's creation, so the system
// record never needs the state's layout.
struct SimulatorStateDeleter {
  void operator()(SimulatorState* state) const;
};
SimulatorState* TARQ_sim_new_state();

// Owned objects of one list, destroyed with the list.
template <typename T>
using OwnedList = std::vector<std::unique_ptr<T>>;

class tarq_sys : public CoreObject {
 public:
  // Builds the whole system object with its built-in objects ("S1",
  // "global_settings", "average_objective", "lp_model") and registers them
  // with `handle` (which may be null: then nothing is registered). Throws what
  // a step throws, having released what was built.
  explicit tarq_sys(tarq_lib_system* handle);
  // Closes the solver plug-in and releases everything the object owns.
  ~tarq_sys() override;

  std::string_view type_name() const override { return "system"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  // Rebuilds the time axis from the settings' time-resolution series for the
  // period from start to end (time texts). Without settings or series, or
  // when start lies before the series' start or not before end, nothing
  // changes; so too, with error message 3539, when a step length in use is
  // below 1 unit or no point of the series is in force at start.
  void set_time_resolution(const std::string& start, const std::string& end);

  // ---- Solver plug-in location and settings ----
  std::string dll_path;        // folder given by the host; searched first for the plug-in
  std::string found_dll_path;  // folder in which the plug-in was last found
  std::unique_ptr<tarq_global_settings> settings;
  std::unique_ptr<SimulatorState, SimulatorStateDeleter> simulator_state;
  tarq_lib_system* lib_system = nullptr;  // the owning handle; not owned

  // ---- Run state ----
  int test_model = 0;                   // this iteration runs model testing and per-run preparations
  bool unit_series_prepared = false;    // one-time preparation for incremental iterations made
  bool energy_values_pending = true;    // energy values still to be converted into water values
  int saved_plant_code = 0;             // run mode written back into the settings after a failed run
  int model_read_ok = 0;                // 1 once model input has been given
  int iterations_done = 0;              // number of the last iteration started
  int model_changed = 1;                // preparation pending: new system, or input changed since last run
  bool input_untested = true;           // input changed since model testing last passed it
  int extra_data_done = 0;              // the extra-data hook has run for this model
  int solve_count = 0;                  // solve-only loops made
  bool ownership_reset = false;         // the ownership scaling of plants has been undone
  bool run_series_done = false;         // the run's result series are prepared
  bool delayed_water_prepared = false;  // delayed river water initialised
  bool iteration_failed = false;        // the last build ended with a status above 3
  bool bp_curves_created = false;       // "create bp_curves" has run
  bool last_run_ok = true;              // result of the last optimisation run
  // The objects' results belong to the model now loaded: its last run solved
  // and succeeded, and no model was read in since. The result writers refuse
  // without them.
  bool results_valid = false;
  // The iteration whose solution the results hold: the series files number
  // their case by it, so that a count restarted by "set code" after the run
  // leaves the files of the same results the same.
  int results_iteration = 0;
  // The optimised results on the objects are not those of the model as it
  // now stands (a run starts, another model or time axis came in): their
  // writers refuse until a run succeeds, and the best-profit curves made
  // from them are gone with them.
  void forget_optimisation_results() {
    results_valid = false;
    bp_curves_created = false;
  }
  // The same for the simulator's results (a simulation starts, another model
  // or time axis came in).
  void forget_simulation_results() {
    sim_results_present = 0;
    sim_scenarios_simulated.clear();
  }
  int run_status = 0;                   // worst message kind of the run's diagnoses (TARQ_worst_status)
  std::clock_t creation_clock = 0;      // processor clock at construction
  std::unique_ptr<TimeResolution> time_resolution;
  std::unique_ptr<TimeSeries> sim_output_time_resolution;  // the simulator's output steps; null when not given

  // ---- Solver binding ----
  int solver_kind = 4;  // 4 CPLEX, 5 Gurobi, 6 COIN-OR OSI
  void* solver_library = nullptr;  // never released
  std::unique_ptr<MessageServices> message_services;
  TarqCallSolverFn call_solver = nullptr;
  TarqCloseSolverFn close_solver = nullptr;
  std::unique_ptr<SolverHolder> solver_holder;
  int solver_abort = 0;  // stop request; its address is the solver's termination flag
  std::unique_ptr<LpMatrix> lp_matrix;
  std::unique_ptr<LpProblemData> lp_problem;

  // ---- LP catalogue and index registry ----
  LpCatalogue lp_catalogue;  // column and row catalogue with the LP model files to dump
  std::unique_ptr<LpIndexRegistry> lp_index;

  // ---- Messages and input ----
  bool silent_console = false;
  bool silent_log = false;
  std::array<char, kInputLineSize> input_line{};  // line buffer of the model readers
  std::string input_location;                     // location of the line being read
  std::unique_ptr<InputFileRecord> input_files;   // files opened by the line reader, newest first
  int decimal_comma = 1;
  MessageState message_state;
  OutputChannels output_channels;
  ProgressRing progress_ring;
  std::string model_text;  // model text given by the host, read when no file is open
  int model_text_position = 0;
  // The model file whose content the model text holds while it is read, for
  // the input location of messages; empty for text given by the host.
  std::string model_text_file;
  int model_text_line_position = 0;  // a position of the model text ...
  int model_text_line_number = 1;    // ... and the number of the line it lies on
  ReportCounters report_counters;
  bool mip_progress_log = false;  // the plug-in installs its MIP progress callback

  // ---- Water-value cut input and output ----
  std::unique_ptr<CutInputRecord> cut_input_record;
  std::unique_ptr<CutOrderTable> cut_order;          // the last CUTORDER section; null before one
  std::unique_ptr<ReservoirNameList> reservoir_names;  // the last NAMELIST section; null before one
  std::unique_ptr<XYN> cut_output_rhs;               // output attribute "cut_output_rhs"
  bool cut_input_flag = false;  // the cut groups were read in the old cut format

  // ---- Object lists, in creation order ----
  OwnedList<cut_group> cut_groups;
  OwnedList<cut_inflow_series> inflow_series;
  OwnedList<tarq_generator> generators;
  OwnedList<tarq_pump> pumps;
  OwnedList<tarq_needle_comb> needle_combs;
  OwnedList<tarq_river> rivers;
  OwnedList<tarq_commit_group> commit_groups;
  OwnedList<tarq_discharge_group> discharge_groups;
  OwnedList<tarq_production_group> production_groups;
  OwnedList<tarq_thermal_unit> thermal_units;
  OwnedList<tarq_ac_line> ac_lines;
  OwnedList<tarq_dc_line> dc_lines;
  OwnedList<tarq_busbar> busbars;
  OwnedList<tarq_battery> batteries;
  OwnedList<tarq_wind> wind_units;
  OwnedList<tarq_solar> solar_units;
  OwnedList<tarq_bid_group> bid_groups;
  OwnedList<IgnoreDataEntry> ignore_data_list;  // data the ASCII model reader skips
  OwnedList<tarq_reserve_group> reserve_groups;
  OwnedList<TARQ_MULTI_MARKET> markets;
  OwnedList<tarq_interlock_constraint> interlock_constraints;
  OwnedList<tarq_flow_constraint> flow_constraints;
  OwnedList<tarq_volume_constraint> volume_constraints;
  OwnedList<tarq_gen_reserve_capability> gen_reserve_capabilities;
  OwnedList<tarq_pump_reserve_capability> pump_reserve_capabilities;
  OwnedList<tarq_plant_reserve_capability> plant_reserve_capabilities;
  OwnedList<tarq_needle_comb_reserve_capability> needle_comb_reserve_capabilities;
  OwnedList<tarq_contract> contracts;
  OwnedList<TARQ_OBJECTIVE> scenario_objectives;

  std::unique_ptr<TARQ_OBJECTIVE> average_objective;
  OwnedList<BP::TARQ_UNIT_COMBINATION> unit_combinations;
  OwnedList<TunnelNetwork> tunnel_networks;
  OwnedList<tarq_scenario> scenarios;  // position s is scenario s
  std::unique_ptr<NetworkAreaTable> network_areas;
  OwnedList<NamedObjectList> named_object_lists;
  int n_scenarios = 0;  // the length of `scenarios`

  // ---- Hydraulic records and relations ----
  ObjectTables object_tables;
  LegalConnections legal_connections;
  OwnedList<ObjectRelation> relations;

  // ---- Working state of later stages ----
  int delay_steps_usable = 1;     // time delays convert into whole steps
  int delay_steps_unchecked = 1;  // step lengths not yet compared for the delays
  int current_iteration = 0;      // iteration being solved; reset by the plug-in
  ReportFile pq_curve_file;       // the PQ-curve file while an iteration is built with it; else none
  std::array<std::vector<double>, 2> result_arrays;  // working arrays of the result tables
  int common_decision_period = 0;       // last step of the common-decision period
  bool common_decision_active = false;  // the period has been set
  std::vector<int> scenario_first_column;  // LP columns before each scenario's build
  std::vector<int> scenario_end_column;    // LP columns after each scenario's build
  double old_market_price_factor = 1.0;    // factor on market values read from the old format
  int old_gate_format = 0;                 // 1 leaves part of the gate schedule output out
  std::unique_ptr<NeedleCombUnitTable> needle_comb_units;
  OwnedList<MultiObjectRestriction> multi_object_restrictions;
  std::unordered_map<int, int> multi_object_row_counters;  // next row number per LP row kind
  std::vector<DeltameterLinearisation> deltameter_records;  // one per gate, filled at every step of a build
  HostCallback host_callback;  // the host's callback object and its tag
  std::unique_ptr<tarq_lp_model> lp_model;
  int tunnel_solve_count = 0;      // tunnel-network solves of this iteration
  double tunnel_solve_mean = 0.0;  // running mean of their iteration counts
  // The handle's message catalogue (owned by the handle, which outlives the
  // record); null for a record made without a handle.
  MessageTypeList* message_types = nullptr;
  // Outlets shared by several plants, in the order read.
  OwnedList<PlantOutletRecord> plant_outlets;
  // 1 once a simulation has written its series onto the objects, and they
  // are the series of the model now loaded.
  int sim_results_present = 0;
  // Whether a command or a callback of this system runs.
  SystemUse use;
  // The solver's log file: the plug-in writes to solver_log_file, which the
  // solve step sets from the setting solver_log_name, or to a name of its own
  // when another handle of the process holds that one (solver_log_claim).
  std::string solver_log_file;
  LogNameClaim solver_log_claim;
  // Per scenario, 1 when the last simulation ran it and wrote its series;
  // empty before any simulation.
  std::vector<char> sim_scenarios_simulated;

 private:
  // The destruction steps that must run before the members go, in order.
  void release_working_state() noexcept;
};

