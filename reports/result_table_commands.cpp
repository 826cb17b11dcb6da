// The actions of the result table commands, registered with the command
// layer while the library loads: the writers sit above the commands. Each
// runs its writer once per scenario, scenario 0 first, and returns the
// worst status of the calls.
#include <algorithm>
#include <cstdint>
#include <string>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "reports/report_file.h"
#include "reports/result_files.h"
#include "reports/result_tables.h"
#include "reports/sim_result_tables.h"

namespace {

constexpr int32_t kReturnSimres = 1001;
constexpr int32_t kSaveTables = 1022;
constexpr int32_t kSetRsvStorage = 1059;
constexpr int32_t kReturnTarqsimres = 1088;

constexpr int32_t kOptionGenerator = 70;  // "gen" and "generator"
constexpr int32_t kOptionAll = 105;
constexpr int kTableFlagCount = 9;
constexpr int kFlagsOfAll = 8;  // "all" selects every table but the after-treatment file

// The option of each position of the flag text of "save tables".
// clang-format off
constexpr int32_t kTableOptions[kTableFlagCount] = {
    122,  // rapport
    117,  // production
    107,  // reservoir
    121,  // gateflow
    118,  // thermal
    119,  // exchange
    120,  // economy
    70,   // generator
    123,  // dp
};
// clang-format on

std::string table_flags(const CommandCall& call) {
  std::string flags(kTableFlagCount, '0');
  if (call.option_given(kOptionAll)) std::fill_n(flags.begin(), kFlagsOfAll, '1');
  for (int k = 0; k < kTableFlagCount; ++k) {
    if (call.option_given(kTableOptions[k])) flags[static_cast<std::size_t>(k)] = '1';
  }
  return flags;
}

int scenario_count(const CommandCall& call) { return static_cast<int>(call.system->scenarios.size()); }

bool has_any(const ObjectRecordTable& table) { return table.count > 0; }

// Whether the model has objects for the table of a flag position: the
// market tables (balance, exchange, economic summary) hold for every model,
// the others need their objects.
bool table_applies(const tarq_sys* system, std::size_t position) {
  const ObjectTables& tables = system->object_tables;
  switch (position) {
    case kRapportTable:
    case kExchangeTable:
    case kEconomyTable:
      return true;
    case kProductionTable:
    case kGeneratorTable:
      return has_any(tables.plants);
    case kReservoirTable:
      return has_any(tables.reservoirs);
    case kGateflowTable:
      return has_any(tables.gates) || has_any(tables.junctions) || has_any(tables.junction_gates);
    default:
      return false;  // "thermal" writes nothing; "dp" comes with "economy"
  }
}

// Refuses "save tables" that would write no file: no table asked, or none
// the model has objects for. 0 when some table will be written.
int refuse_tables_without_file(tarq_sys* system, const std::string& flags) {
  if (flags.find('1') == std::string::npos) {
    return TARQ_refuse_nothing_to_write(system, "save tables",
                                        "no table asked (give /all or the options of the tables to write)");
  }
  for (std::size_t k = 0; k < flags.size(); ++k) {
    if (flags[k] == '1' && table_applies(system, k)) return 0;
  }
  return TARQ_refuse_nothing_to_write(system, "save tables",
                                      "none of the tables asked applies to the model (the reservoir, gate and "
                                      "plant tables need their objects; /thermal writes none)");
}


// "save tables [name] [/all /rapport ... /dp]": every scenario's tables
// under the name, each scenario's own with several scenarios.
int save_tables(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "save tables");
  const std::string flags = table_flags(call);
  if (const int refused = refuse_tables_without_file(call.system, flags)) return refused;
  const char* name = TARQ_cmd_next_word(call.record);
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    worst = std::max(worst, TARQ_print_result_files(call.system, flags.c_str(), name, ";", s));
  }
  return worst;
}

// "return simres [name] [/gen]".
int return_simres(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "return simres");
  const char* name = TARQ_cmd_next_word(call.record);
  const bool generator = call.option_given(kOptionGenerator);
  // The generator form holds the per-unit plant tables and the contracts
  // alone; the full form always has the market balance.
  if (generator && !has_any(call.system->object_tables.plants) && call.system->contracts.empty()) {
    return TARQ_refuse_nothing_to_write(call.system, "return simres /generator",
                                        "the model has no plants or contracts");
  }
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    worst = std::max(worst, TARQ_print_result_tables(call.system, name, generator, s));
  }
  return worst;
}

// "set rsv_storage [name]": the start-reservoir file of every scenario in
// turn, so the file holds the last.
int set_rsv_storage(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "set rsv_storage");
  if (!has_any(call.system->object_tables.reservoirs)) {
    return TARQ_refuse_nothing_to_write(call.system, "set rsv_storage", "the model has no reservoirs");
  }
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string name = word != nullptr ? word : "2ndLast_rsv_res_Mm3";
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) worst = std::max(worst, TARQ_write_startres_file(call.system, name, s));
  return worst;
}

// "return tarqsimres [name] [/generator]": each scenario to its own file of
// the name, or every scenario in turn to standard output.
int return_tarqsimres(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!TARQ_has_simulation_results(system)) return TARQ_refuse_without_simulation(system, "return tarqsimres");
  const bool generator = call.option_given(kOptionGenerator);
  if (generator ? !has_any(system->object_tables.plants) : !TARQ_has_watercourse(system)) {
    return TARQ_refuse_nothing_to_write(system, "return tarqsimres",
                                        generator ? "the model has no plants" : "the model has no watercourse");
  }
  const char* name = TARQ_cmd_next_word(call.record);
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    if (!TARQ_scenario_simulated(system, s)) {
      TARQ_skip_unsimulated_scenario(system, "return tarqsimres", s);
      continue;
    }
    worst = std::max(worst, TARQ_print_sim_result_tables(call.system, name, generator, s));
  }
  return worst;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kReturnSimres, return_simres);
  TARQ_cmd_register_action(kSaveTables, save_tables);
  TARQ_cmd_register_action(kSetRsvStorage, set_rsv_storage);
  TARQ_cmd_register_action(kReturnTarqsimres, return_tarqsimres);
  return true;
}();

}  // namespace
