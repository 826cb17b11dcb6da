#include "run/run_capabilities.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/cut/cut_groups.h"
#include "objects/market/bid_group_lp.h"
#include "objects/market/markets.h"
#include "objects/scenario/scenario_coupling.h"
#include "records/commitment/commit_group.h"
#include "records/cut/cut_group.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "records/tunnel/interlock_constraint.h"
#include "run/lp_builder_table.h"
#include "run/lp_object_builders.h"

namespace {

// Name of the first object of a list or record table, empty when it has none.
template <typename List>
std::string first_in(const List& list) {
  // The name doubles as the test for objects: called() reads an empty result as nothing to do.
  return list.empty() ? std::string() : list.front()->name;
}
std::string first_record(const ObjectRecordTable& table) {
  // The count is tested before slot 0 is read and the slot before its name is taken, so an empty
  // table or an empty first slot gives an empty name instead of a bad access.
  return table.count > 0 && table.slots[0] != nullptr ? std::string(table.slots[0]->name) : std::string();
}
std::string first_reserve_capability(const tarq_sys& s) {
  // One builder serves four kinds of reserve capability, so a name from any of the lists is
  // enough. The four names are all made before the loop starts and live until it ends, which keeps
  // the reference valid. With just a plant capability, the first two names are empty and the third
  // is returned.
  for (const std::string& name :
       {first_in(s.gen_reserve_capabilities), first_in(s.pump_reserve_capabilities),
        first_in(s.plant_reserve_capabilities), first_in(s.needle_comb_reserve_capabilities)}) {
    if (!name.empty()) return name;
  }
  return {};
}
template <auto List>
std::string first_of(const tarq_sys& s) {
  // The list is a template argument, so each instance is a plain function without state that fits
  // the first_object pointer of a table row.
  return first_in(s.*List);
}
template <auto Table>
std::string first_record_of(const tarq_sys& s) {
  // Same scheme as first_of, with one more step: the member pointer selects a table inside
  // object_tables.
  return first_record(s.object_tables.*Table);
}
// The temporary junctions of junction gates are built with the junctions.
std::string first_junction_or_junction_gate(const tarq_sys& s) {
  // Either table is enough to call the junction builders; a junction's name wins when the model
  // holds both.
  const std::string junction = first_record(s.object_tables.junctions);
  return junction.empty() ? first_record(s.object_tables.junction_gates) : junction;
}
// The restrictions carry no names yet: the first is named by its number.
std::string any_multi_object_restriction(const tarq_sys& s) {
  // The text matters to called() just by not being empty.
  return s.multi_object_restrictions.empty() ? std::string() : std::string("1");
}
// The second scenario: one scenario needs no coupling.
std::string second_scenario(const tarq_sys& s) { return s.scenarios.size() > 1 ? s.scenarios[1]->name : std::string(); }
// The common decisions tie the scenarios once "set com_dec_period" is given.
std::string second_scenario_with_common_decisions(const tarq_sys& s) {
  // The flag comes first: a run with several scenarios but no common decisions gives an empty name
  // and the capability is not called.
  return s.common_decision_active ? second_scenario(s) : std::string();
}

// A capability without a row in the builder table (its work is not an LP
// builder of one object type) has kNoBuilder.
constexpr LpBuilderId kNoBuilder = LpBuilderId::kCount;

// One row of the table below. Rows of the same stage are called in the order they stand, so moving
// a row changes the order of the build. A row needs a builder or its own work; if it had both,
// builder_entry would take the builder.
struct RunCapability {
  const char* name;
  RunStage stage;
  LpBuilderId builder;
  // Gives the name of an object that needs the capability, or an empty string when the model has
  // none.
  std::string (*first_object)(const tarq_sys& system);
  // The work of a capability without a row in the builder table.
  LpBuilderFunction work = nullptr;
};

// clang-format off
constexpr std::array kCapabilities = {
  RunCapability{"The market type resolution",      RunStage::kPrepare,     kNoBuilder,                             first_of<&tarq_sys::markets>,             TARQ_resolve_market_types},
  RunCapability{"The water-value cuts",            RunStage::kPrepare,     kNoBuilder,                             first_of<&tarq_sys::cut_groups>,          TARQ_cut_groups_iteration},
  RunCapability{"The tunnel networks",             RunStage::kPrepare,     kNoBuilder,                             first_record_of<&ObjectTables::tunnels>,  tunnel_networks_create_call},
  RunCapability{"The busbar LP",                   RunStage::kBeforeSteps, LpBuilderId::kBusbar,                   first_of<&tarq_sys::busbars>},
  RunCapability{"The reserve group LP",            RunStage::kBeforeSteps, kNoBuilder,                             first_of<&tarq_sys::reserve_groups>,      TARQ_reserve_busbar_rows},
  RunCapability{"The contract LP",                 RunStage::kBeforeSteps, LpBuilderId::kContracts,                first_of<&tarq_sys::contracts>},
  RunCapability{"The tunnel network states",       RunStage::kStep,        kNoBuilder,                             first_record_of<&ObjectTables::tunnels>,  tunnel_network_step_call},
  RunCapability{"The deltameter gate LP",          RunStage::kStep,        LpBuilderId::kGateDeltameter,           first_record_of<&ObjectTables::gates>},
  RunCapability{"The junction gate LP",            RunStage::kStep,        LpBuilderId::kJunctionGatesRoutePlants, first_record_of<&ObjectTables::junction_gates>},
  RunCapability{"The junction LP",                 RunStage::kStep,        LpBuilderId::kJunction,                 first_junction_or_junction_gate},
  RunCapability{"The reservoir LP",                RunStage::kStep,        LpBuilderId::kReservoir,                first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The plant LP",                    RunStage::kStep,        LpBuilderId::kPlant,                    first_record_of<&ObjectTables::plants>},
  RunCapability{"The gate LP",                     RunStage::kStep,        LpBuilderId::kGate,                     first_record_of<&ObjectTables::gates>},
  RunCapability{"The junction pressure LP",        RunStage::kStep,        LpBuilderId::kJunctionPressure,         first_junction_or_junction_gate},
  RunCapability{"The creek intake LP",             RunStage::kStep,        LpBuilderId::kJunctionPressure,         first_record_of<&ObjectTables::creek_intakes>},
  RunCapability{"The tunnel LP",                   RunStage::kStep,        LpBuilderId::kTunnelNetwork,            first_record_of<&ObjectTables::tunnels>},
  RunCapability{"The unit level limits",           RunStage::kStep,        LpBuilderId::kUnitLevelLimitRows,       first_plant_with_level_limits},
  RunCapability{"The gross-head limits",           RunStage::kStep,        LpBuilderId::kGrossHeadLimitRows,       first_plant_with_head_limits},
  RunCapability{"The startup gross-head limits",   RunStage::kStep,        LpBuilderId::kStartupGrossHeadRows,     first_plant_with_startup_head_limits},
  RunCapability{"The thermal LP",                  RunStage::kStep,        LpBuilderId::kThermal,                  first_of<&tarq_sys::thermal_units>},
  RunCapability{"The DC line LP",                  RunStage::kStep,        LpBuilderId::kDcLines,                  first_of<&tarq_sys::dc_lines>},
  RunCapability{"The AC line LP",                  RunStage::kStep,        LpBuilderId::kAcLines,                  first_of<&tarq_sys::ac_lines>},
  RunCapability{"The head optimisation",           RunStage::kStep,        LpBuilderId::kHeadOptimizationTerms,    first_record_of<&ObjectTables::plants>},
  RunCapability{"The junction gate routing undo",  RunStage::kStep,        LpBuilderId::kJunctionGatesResetRouting, first_record_of<&ObjectTables::junction_gates>},
  RunCapability{"The battery LP",                  RunStage::kAfterSteps,  LpBuilderId::kBattery,                  first_of<&tarq_sys::batteries>},
  RunCapability{"The wind LP",                     RunStage::kAfterSteps,  LpBuilderId::kWind,                     first_of<&tarq_sys::wind_units>},
  RunCapability{"The solar LP",                    RunStage::kAfterSteps,  LpBuilderId::kSolar,                    first_of<&tarq_sys::solar_units>},
  RunCapability{"The gate peak flow LP",           RunStage::kAfterSteps,  LpBuilderId::kGatePeakFlow,             first_record_of<&ObjectTables::gates>},
  RunCapability{"The reservoir peak volume LP",   RunStage::kAfterSteps,  LpBuilderId::kReservoirPeakVolume,      first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The river LP",                    RunStage::kAfterSteps,  LpBuilderId::kRivers,                   first_of<&tarq_sys::rivers>},
  RunCapability{"The energy value conversion",     RunStage::kAfterSteps,  LpBuilderId::kConvertEnergyValues,      first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The end valuation",               RunStage::kAfterSteps,  LpBuilderId::kEndValuation,             first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The reservoir end values",        RunStage::kAfterSteps,  LpBuilderId::kReservoirEndValueCost,    first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The reserve group deliveries",    RunStage::kAfterSteps,  LpBuilderId::kReserveGroupObligationRows, first_of<&tarq_sys::reserve_groups>},
  RunCapability{"The reserve group rows",          RunStage::kAfterSteps,  LpBuilderId::kReserveGroup,             first_of<&tarq_sys::reserve_groups>},
  RunCapability{"The commitment group LP",         RunStage::kAfterSteps,  LpBuilderId::kCommitGroups,             first_of<&tarq_sys::commit_groups>},
  RunCapability{"The discharge group LP",          RunStage::kAfterSteps,  LpBuilderId::kDischargeGroup,           first_of<&tarq_sys::discharge_groups>},
  RunCapability{"The production group LP",         RunStage::kAfterSteps,  LpBuilderId::kProductionGroups,         first_of<&tarq_sys::production_groups>},
  RunCapability{"The tunnel interlock LP",         RunStage::kAfterSteps,  LpBuilderId::kInterlock,                first_of<&tarq_sys::interlock_constraints>},
  RunCapability{"The volume constraint LP",        RunStage::kAfterSteps,  LpBuilderId::kVolumeConstraint,         first_of<&tarq_sys::volume_constraints>},
  RunCapability{"The reserve capability LP",       RunStage::kAfterSteps,  LpBuilderId::kReserveCapability,        first_reserve_capability},
  RunCapability{"The reserve activation terms",    RunStage::kAfterSteps,  LpBuilderId::kReserveActivation,        first_record_of<&ObjectTables::plants>},
  RunCapability{"The minimum up and down times",   RunStage::kAfterSteps,  kNoBuilder,                             first_plant_with_minimum_times,           min_up_down_time_rows_call},
  RunCapability{"The multi-object restriction LP", RunStage::kAfterSteps,  LpBuilderId::kMultiObject,              any_multi_object_restriction},
  RunCapability{"The scenario coupling",           RunStage::kCoupling,    kNoBuilder,                             second_scenario,                          TARQ_scenario_coupling_call},
  RunCapability{"The bid groups",                  RunStage::kCoupling,    kNoBuilder,                             first_of<&tarq_sys::bid_groups>,          TARQ_bid_groups_call},
  RunCapability{"The common decisions",            RunStage::kCoupling,    kNoBuilder,                             second_scenario_with_common_decisions,    TARQ_common_decisions_call},
};
// clang-format on

// A capability works through its builder-table row (all of which have their
// function) or through its own work.
constexpr bool every_capability_works() {
  for (const RunCapability& row : kCapabilities) {
    // A row with a builder id passes without a look at the function behind that id; a row without
    // one must bring its own work.
    if (row.builder == kNoBuilder && row.work == nullptr) return false;
  }
  return true;
}
// Evaluated while compiling, so a new row with neither builder nor work stops the build instead of
// passing a null function to a run.
static_assert(every_capability_works(), "every capability has its builder or its work");

std::map<std::string, LpBuilderFunction, std::less<>>& stand_ins() {
  static std::map<std::string, LpBuilderFunction, std::less<>> builders;
  return builders;
}

// The match is exact, upper and lower case included. The reference points into the constant table
// and stays valid for the whole program.
const RunCapability& capability_named(std::string_view name) {
  for (const RunCapability& row : kCapabilities) {
    if (row.name == name) return row;
  }
  throw TarqCoreException("There is no run capability named '{:s}'", name);
}

LpBuilderFunction stand_in_of(const RunCapability& row) {
  const auto found = stand_ins().find(std::string_view(row.name));
  return found != stand_ins().end() ? found->second : nullptr;
}

// The builder table's row of a capability, with the stand-in in place of its
// function when one is installed. A capability without a row is named by
// itself.
LpBuilderEntry builder_entry(const RunCapability& row) {
  // The entry is a copy, so changing it below leaves the builder table as it is. A capability
  // without a row there gets kAfterSteps whatever its own stage; TARQ_run_stage selects by
  // row.stage and does not read this value.
  LpBuilderEntry entry = row.builder != kNoBuilder ? lp_builder(row.builder)
                                                   : LpBuilderEntry{kNoBuilder, row.name, LpBuildStage::kAfterSteps, row.work};
  // The id, name and stage stay those of the capability; the function alone is replaced.
  if (const LpBuilderFunction stand_in = stand_in_of(row)) entry.build = stand_in;
  return entry;
}

// A capability is called when the model holds objects for it or a stand-in
// takes its place.
bool called(const RunCapability& row, const tarq_sys& system) {
  return stand_in_of(row) != nullptr || !row.first_object(system).empty();
}

}  // namespace

void TARQ_install_run_builder(std::string_view capability, LpBuilderFunction builder) {
  // The name is checked before the map is touched, so a wrong name throws on removal as well as on
  // installation and changes nothing.
  const RunCapability& row = capability_named(capability);
  if (builder != nullptr) {
    // A second installation under the same name replaces the first.
    stand_ins()[std::string(row.name)] = builder;
  } else {
    stand_ins().erase(std::string(row.name));
  }
}

void TARQ_remove_run_builders() { stand_ins().clear(); }

int TARQ_run_builder(tarq_sys* system, std::string_view capability, int step, int scenario) {
  // The lookup comes before the test for objects, so an unknown name throws even when the model is
  // empty.
  const RunCapability& row = capability_named(capability);
  // The caller cannot tell this 0 from that of a builder that ran and succeeded.
  if (!called(row, *system)) return 0;
  LpBuildCall call;
  call.system = system;
  // The run driver raises iterations_done before it starts an iteration, so builders called during
  // the first one see 1. The object number is not set here and keeps the default of LpBuildCall.
  call.iteration = system->iterations_done;
  call.scenario = scenario;
  call.step = step;
  return lp_run_builder(builder_entry(row), call);
}

int TARQ_run_stage(tarq_sys* system, RunStage stage, int step, int scenario) {
  int status = 0;
  // A builder that serves several capabilities (the junction input terms
  // build the creek intakes') runs once.
  std::vector<LpBuilderFunction> ran;
  // The list of functions already run is local, so "once" holds for one call of the stage: the
  // next step or scenario runs them again.
  for (const RunCapability& row : kCapabilities) {
    if (row.stage != stage || !called(row, *system)) continue;
    const LpBuilderFunction build = builder_entry(row).build;
    if (build != nullptr && std::find(ran.begin(), ran.end(), build) != ran.end()) continue;
    ran.push_back(build);
    // A failing status does not end the loop: the later rows still run, and the caller learns of
    // the failure from the combined status.
    status = TARQ_worst_status(status, TARQ_run_builder(system, row.name, step, scenario));
  }
  return status;
}
