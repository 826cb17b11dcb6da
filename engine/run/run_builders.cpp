#include "engine/run/run_builders.h"

#include <array>
#include <map>

#include "core/messages.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"

namespace {

// Name of the first object of a list or record table, empty when it has none.
template <typename List>
std::string first_in(const List& list) {
  return list.empty() ? std::string() : list.front()->name;
}
std::string first_record(const ObjectRecordTable& table) {
  return table.count > 0 && table.slots[0] != nullptr ? std::string(table.slots[0]->name) : std::string();
}
std::string first_reserve_capability(const tarq_sys& s) {
  for (const std::string& name :
       {first_in(s.gen_reserve_capabilities), first_in(s.pump_reserve_capabilities),
        first_in(s.plant_reserve_capabilities), first_in(s.needle_comb_reserve_capabilities)}) {
    if (!name.empty()) return name;
  }
  return {};
}
// The second scenario: one scenario needs no coupling.
std::string second_scenario(const tarq_sys& s) { return s.scenarios.size() > 1 ? s.scenarios[1]->name : std::string(); }

struct RunCapability {
  const char* name;
  RunStage stage;
  const char* object_kind;
  std::string (*first_object)(const tarq_sys& system);
};

// clang-format off
const std::array kCapabilities = {
  RunCapability{"The market type resolution",      RunStage::kPrepare,     "market",           [](const tarq_sys& s) { return first_in(s.markets); }},
  RunCapability{"The busbar LP",                   RunStage::kBeforeSteps, "busbar",           [](const tarq_sys& s) { return first_in(s.busbars); }},
  RunCapability{"The reserve group LP",            RunStage::kBeforeSteps, "reserve_group",    [](const tarq_sys& s) { return first_in(s.reserve_groups); }},
  RunCapability{"The contract LP",                 RunStage::kBeforeSteps, "contract",         [](const tarq_sys& s) { return first_in(s.contracts); }},
  RunCapability{"The reservoir LP",                RunStage::kStep,        "reservoir",        [](const tarq_sys& s) { return first_record(s.object_tables.reservoirs); }},
  RunCapability{"The plant LP",                    RunStage::kStep,        "plant",            [](const tarq_sys& s) { return first_record(s.object_tables.plants); }},
  RunCapability{"The gate LP",                     RunStage::kStep,        "gate",             [](const tarq_sys& s) { return first_record(s.object_tables.gates); }},
  RunCapability{"The junction LP",                 RunStage::kStep,        "junction",         [](const tarq_sys& s) { return first_record(s.object_tables.junctions); }},
  RunCapability{"The junction gate LP",            RunStage::kStep,        "junction_gate",    [](const tarq_sys& s) { return first_record(s.object_tables.junction_gates); }},
  RunCapability{"The creek intake LP",             RunStage::kStep,        "creek_intake",     [](const tarq_sys& s) { return first_record(s.object_tables.creek_intakes); }},
  RunCapability{"The tunnel LP",                   RunStage::kStep,        "tunnel",           [](const tarq_sys& s) { return first_record(s.object_tables.tunnels); }},
  RunCapability{"The thermal LP",                  RunStage::kStep,        "thermal",          [](const tarq_sys& s) { return first_in(s.thermal_units); }},
  RunCapability{"The DC line LP",                  RunStage::kStep,        "dc_line",          [](const tarq_sys& s) { return first_in(s.dc_lines); }},
  RunCapability{"The AC line LP",                  RunStage::kStep,        "ac_line",          [](const tarq_sys& s) { return first_in(s.ac_lines); }},
  RunCapability{"The battery LP",                  RunStage::kAfterSteps,  "battery",          [](const tarq_sys& s) { return first_in(s.batteries); }},
  RunCapability{"The wind LP",                     RunStage::kAfterSteps,  "wind",             [](const tarq_sys& s) { return first_in(s.wind_units); }},
  RunCapability{"The solar LP",                    RunStage::kAfterSteps,  "solar",            [](const tarq_sys& s) { return first_in(s.solar_units); }},
  RunCapability{"The river LP",                    RunStage::kAfterSteps,  "river",            [](const tarq_sys& s) { return first_in(s.rivers); }},
  RunCapability{"The commitment group LP",         RunStage::kAfterSteps,  "commit_group",     [](const tarq_sys& s) { return first_in(s.commit_groups); }},
  RunCapability{"The discharge group LP",          RunStage::kAfterSteps,  "discharge_group",  [](const tarq_sys& s) { return first_in(s.discharge_groups); }},
  RunCapability{"The production group LP",         RunStage::kAfterSteps,  "production_group", [](const tarq_sys& s) { return first_in(s.production_groups); }},
  RunCapability{"The tunnel interlock LP",         RunStage::kAfterSteps,  "interlock_constraint", [](const tarq_sys& s) { return first_in(s.interlock_constraints); }},
  RunCapability{"The volume constraint LP",        RunStage::kAfterSteps,  "volume_constraint", [](const tarq_sys& s) { return first_in(s.volume_constraints); }},
  RunCapability{"The reserve capability LP",       RunStage::kAfterSteps,  "reserve capability", first_reserve_capability},
  RunCapability{"The multi-object restriction LP", RunStage::kAfterSteps,  "multi-object restriction", [](const tarq_sys& s) { return s.multi_object_restrictions.empty() ? std::string() : std::string("1"); }},
  RunCapability{"The water-value cuts",            RunStage::kAfterSteps,  "cut_group",        [](const tarq_sys& s) { return first_in(s.cut_groups); }},
  RunCapability{"The bid groups",                  RunStage::kCoupling,    "bid_group",        [](const tarq_sys& s) { return first_in(s.bid_groups); }},
  RunCapability{"The scenario coupling",           RunStage::kCoupling,    "scenario",         second_scenario},
};
// clang-format on

std::map<std::string, RunBuilder, std::less<>>& installed() {
  static std::map<std::string, RunBuilder, std::less<>> builders;
  return builders;
}

const RunBuilder* builder_of(std::string_view capability) {
  const auto found = installed().find(capability);
  return found != installed().end() ? &found->second : nullptr;
}

}  // namespace

void TARQ_install_run_builder(std::string_view capability, RunBuilder builder) {
  for (const RunCapability& row : kCapabilities) {
    if (row.name != capability) continue;
    if (builder) {
      installed()[std::string(capability)] = std::move(builder);
    } else {
      installed().erase(std::string(capability));
    }
    return;
  }
  throw TarqCoreException("There is no run capability named '{:s}'", capability);
}

void TARQ_remove_run_builders() { installed().clear(); }

void TARQ_check_run_capabilities(const tarq_sys* system) {
  for (const RunCapability& row : kCapabilities) {
    if (builder_of(row.name) != nullptr) continue;
    const std::string object = row.first_object(*system);
    if (!object.empty()) {
      throw TarqCoreException("{:s} is not available yet: the model holds the {:s} '{:s}'", row.name, row.object_kind,
                              object);
    }
  }
}

int TARQ_run_builder(tarq_sys* system, std::string_view capability, int step, int scenario) {
  const RunBuilder* builder = builder_of(capability);
  return builder != nullptr ? (*builder)(system, step, scenario) : 0;
}

int TARQ_run_stage(tarq_sys* system, RunStage stage, int step, int scenario) {
  int status = 0;
  for (const RunCapability& row : kCapabilities) {
    if (row.stage == stage) status = TARQ_worst_status(status, TARQ_run_builder(system, row.name, step, scenario));
  }
  return status;
}
