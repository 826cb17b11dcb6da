/*
 * Dispatches the object work of a run through a fixed table of named capabilities and a map of
 * installed functions under the same names. The table settles which names are valid, the stage of
 * each and the order within a stage; the map is shared by the whole process, not kept per system.
 * TARQ_check_run_capabilities throws when the model holds objects for a capability without a
 * function, while TARQ_run_stage passes over the same gap with status 0. The check therefore has
 * to come before the stages, or such objects would drop out of the run without a message.
 */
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
  // front() is undefined on an empty list, so the test comes first. The check reads an empty
  // string as "no such object in the model".
  return list.empty() ? std::string() : list.front()->name;
}
std::string first_record(const ObjectRecordTable& table) {
  // Slot 0 alone speaks for the table: a count of 0 or a null first slot both give the empty
  // string.
  return table.count > 0 && table.slots[0] != nullptr ? std::string(table.slots[0]->name) : std::string();
}
std::string first_reserve_capability(const tarq_sys& s) {
  // The lists are asked in the order generator, pump, plant, needle combination, and the first
  // name found is the one reported for the whole capability.
  for (const std::string& name :
       {first_in(s.gen_reserve_capabilities), first_in(s.pump_reserve_capabilities),
        first_in(s.plant_reserve_capabilities), first_in(s.needle_comb_reserve_capabilities)}) {
    if (!name.empty()) return name;
  }
  return {};
}
// The list is a template argument, not a captured value, so each instantiation is a plain function
// whose address fits RunCapability::first_object.
template <auto List>
std::string first_of(const tarq_sys& s) {
  return first_in(s.*List);
}
template <auto Table>
std::string first_record_of(const tarq_sys& s) {
  return first_record(s.object_tables.*Table);
}
// The restrictions carry no names yet: the first is named by its number.
std::string any_multi_object_restriction(const tarq_sys& s) {
  return s.multi_object_restrictions.empty() ? std::string() : std::string("1");
}
// The second scenario: one scenario needs no coupling.
std::string second_scenario(const tarq_sys& s) { return s.scenarios.size() > 1 ? s.scenarios[1]->name : std::string(); }

// One row of the table. The name is both the key in installed() and the start of the refusal text,
// so changing it also breaks callers that install or run by the old name. A market called M1
// without its function gives "The market type resolution is not available yet: the model holds the
// market 'M1'".
struct RunCapability {
  const char* name;
  RunStage stage;
  const char* object_kind;
  std::string (*first_object)(const tarq_sys& system);
};

// clang-format off
const std::array kCapabilities = {
  RunCapability{"The market type resolution",      RunStage::kPrepare,     "market",           first_of<&tarq_sys::markets>},
  RunCapability{"The busbar LP",                   RunStage::kBeforeSteps, "busbar",           first_of<&tarq_sys::busbars>},
  RunCapability{"The reserve group LP",            RunStage::kBeforeSteps, "reserve_group",    first_of<&tarq_sys::reserve_groups>},
  RunCapability{"The contract LP",                 RunStage::kBeforeSteps, "contract",         first_of<&tarq_sys::contracts>},
  RunCapability{"The reservoir LP",                RunStage::kStep,        "reservoir",        first_record_of<&ObjectTables::reservoirs>},
  RunCapability{"The plant LP",                    RunStage::kStep,        "plant",            first_record_of<&ObjectTables::plants>},
  RunCapability{"The gate LP",                     RunStage::kStep,        "gate",             first_record_of<&ObjectTables::gates>},
  RunCapability{"The junction LP",                 RunStage::kStep,        "junction",         first_record_of<&ObjectTables::junctions>},
  RunCapability{"The junction gate LP",            RunStage::kStep,        "junction_gate",    first_record_of<&ObjectTables::junction_gates>},
  RunCapability{"The creek intake LP",             RunStage::kStep,        "creek_intake",     first_record_of<&ObjectTables::creek_intakes>},
  RunCapability{"The tunnel LP",                   RunStage::kStep,        "tunnel",           first_record_of<&ObjectTables::tunnels>},
  RunCapability{"The thermal LP",                  RunStage::kStep,        "thermal",          first_of<&tarq_sys::thermal_units>},
  RunCapability{"The DC line LP",                  RunStage::kStep,        "dc_line",          first_of<&tarq_sys::dc_lines>},
  RunCapability{"The AC line LP",                  RunStage::kStep,        "ac_line",          first_of<&tarq_sys::ac_lines>},
  RunCapability{"The battery LP",                  RunStage::kAfterSteps,  "battery",          first_of<&tarq_sys::batteries>},
  RunCapability{"The wind LP",                     RunStage::kAfterSteps,  "wind",             first_of<&tarq_sys::wind_units>},
  RunCapability{"The solar LP",                    RunStage::kAfterSteps,  "solar",            first_of<&tarq_sys::solar_units>},
  RunCapability{"The river LP",                    RunStage::kAfterSteps,  "river",            first_of<&tarq_sys::rivers>},
  RunCapability{"The commitment group LP",         RunStage::kAfterSteps,  "commit_group",     first_of<&tarq_sys::commit_groups>},
  RunCapability{"The discharge group LP",          RunStage::kAfterSteps,  "discharge_group",  first_of<&tarq_sys::discharge_groups>},
  RunCapability{"The production group LP",         RunStage::kAfterSteps,  "production_group", first_of<&tarq_sys::production_groups>},
  RunCapability{"The tunnel interlock LP",         RunStage::kAfterSteps,  "interlock_constraint", first_of<&tarq_sys::interlock_constraints>},
  RunCapability{"The volume constraint LP",        RunStage::kAfterSteps,  "volume_constraint", first_of<&tarq_sys::volume_constraints>},
  RunCapability{"The reserve capability LP",       RunStage::kAfterSteps,  "reserve capability", first_reserve_capability},
  RunCapability{"The multi-object restriction LP", RunStage::kAfterSteps,  "multi-object restriction", any_multi_object_restriction},
  RunCapability{"The water-value cuts",            RunStage::kAfterSteps,  "cut_group",        first_of<&tarq_sys::cut_groups>},
  RunCapability{"The bid groups",                  RunStage::kCoupling,    "bid_group",        first_of<&tarq_sys::bid_groups>},
  RunCapability{"The scenario coupling",           RunStage::kCoupling,    "scenario",         second_scenario},
};
// clang-format on

std::map<std::string, RunBuilder, std::less<>>& installed() {
  // A local static is built on first use, so an install made during static initialisation in
  // another source finds it ready. The transparent std::less<> lets find take a string_view
  // without building a string.
  static std::map<std::string, RunBuilder, std::less<>> builders;
  return builders;
}

// The pointer refers to the function inside the map and is valid until that capability is removed;
// installing others does not move it.
const RunBuilder* builder_of(std::string_view capability) {
  const auto found = installed().find(capability);
  return found != installed().end() ? &found->second : nullptr;
}

}  // namespace

// The name is looked up in the table before the map is touched, so the map never gets a key that
// no row could run.
void TARQ_install_run_builder(std::string_view capability, RunBuilder builder) {
  for (const RunCapability& row : kCapabilities) {
    if (row.name != capability) continue;
    // An empty std::function tests as false and means removal; erasing a capability that has no
    // function changes nothing.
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
    // An installed function lifts the refusal whatever the model holds, so the objects are looked
    // up only for the remaining rows.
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
  // Status 0 does not tell whether a function ran. A misspelt name also gives 0 here, whereas
  // TARQ_install_run_builder throws for it.
  return builder != nullptr ? (*builder)(system, step, scenario) : 0;
}

int TARQ_run_stage(tarq_sys* system, RunStage stage, int step, int scenario) {
  int status = 0;
  for (const RunCapability& row : kCapabilities) {
    // A bad status does not end the loop: the later rows of the stage still run, and the worst
    // status is kept. For kBeforeSteps the order is busbar, reserve group, contract.
    if (row.stage == stage) status = TARQ_worst_status(status, TARQ_run_builder(system, row.name, step, scenario));
  }
  return status;
}
