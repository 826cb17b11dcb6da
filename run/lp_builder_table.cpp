// The builder table: one row per object builder of the construction pass.
#include "run/lp_builder_table.h"

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_check.h"
#include "run/lp_object_builders.h"

namespace {

// clang-format off
constexpr LpBuilderEntry kBuilders[] = {
    {LpBuilderId::kContracts,                   "TARQ_contracts_build_lp",              LpBuildStage::kBeforeSteps, TARQ_contracts_build_lp},
    {LpBuilderId::kBusbar,                      "TARQ_busbar_build_lp",                 LpBuildStage::kBeforeSteps, TARQ_busbars_build_lp},
    {LpBuilderId::kTunnelNetworkPrepare,        "TARQ_build_tunnel_networks",           LpBuildStage::kPerStep,     &tunnel_network_prepare_call},
    {LpBuilderId::kTunnelNetworkSolve,          "TARQ_solve_tunnel_network",            LpBuildStage::kPerStep,     &tunnel_network_solve_call},
    {LpBuilderId::kTunnelNetworkWriteResults,   "tunnel_network_write_results",         LpBuildStage::kPerStep,     &tunnel_network_write_results_call},
    {LpBuilderId::kTunnelNetworkSetTimeStep,    "TARQ_tunnel_network_set_time_step",    LpBuildStage::kPerStep,     &tunnel_network_set_time_step_call},
    {LpBuilderId::kGateDeltameter,              "TARQ_gate_deltameter_lp",              LpBuildStage::kPerStep,     &gate_deltameter_lp_call},
    {LpBuilderId::kJunctionGatesRoutePlants,    "junction_gates_route_plants",          LpBuildStage::kPerStep,     &junction_gates_route_plants_call},
    {LpBuilderId::kJunction,                    "junction_build_lp",                    LpBuildStage::kPerStep,     &junction_build_lp_call},
    {LpBuilderId::kReservoir,                   "reservoir_build_lp",                   LpBuildStage::kPerStep,     &reservoir_build_lp_call},
    {LpBuilderId::kPlant,                       "TARQ_plant_build_lp",                  LpBuildStage::kPerStep,     &plant_build_lp_call},
    {LpBuilderId::kGateOverflow,                "TARQ_gate_overflow_lp",                LpBuildStage::kPerStep,     &gate_overflow_lp_call},
    {LpBuilderId::kGate,                        "TARQ_gate_build_lp",                   LpBuildStage::kPerStep,     &gate_build_lp_call},
    {LpBuilderId::kJunctionPressure,            "junction_pressure_lp",                 LpBuildStage::kPerStep,     &junction_pressure_lp_call},
    {LpBuilderId::kTunnelNetwork,               "TARQ_tunnel_network_lp",               LpBuildStage::kPerStep,     &tunnel_network_lp_call},
    {LpBuilderId::kUnitLevelLimitRows,          "TARQ_unit_level_limit_rows",           LpBuildStage::kPerStep,     unit_level_limit_rows_call},
    {LpBuilderId::kGrossHeadLimitRows,          "TARQ_gross_head_limit_rows",           LpBuildStage::kPerStep,     gross_head_limit_rows_call},
    {LpBuilderId::kStartupGrossHeadRows,        "TARQ_startup_gross_head_rows",         LpBuildStage::kPerStep,     startup_gross_head_rows_call},
    {LpBuilderId::kThermal,                     "TARQ_thermal_build_lp",                LpBuildStage::kPerStep,     thermal_build_lp_call},
    {LpBuilderId::kDcLines,                     "TARQ_dc_lines_build_lp",               LpBuildStage::kPerStep,     TARQ_dc_lines_build_lp},
    {LpBuilderId::kAcLines,                     "TARQ_ac_lines_build_lp",               LpBuildStage::kPerStep,     TARQ_ac_lines_build_lp},
    {LpBuilderId::kHeadOptimizationTerms,       "TARQ_head_optimization_terms",         LpBuildStage::kPerStep,     head_optimization_terms_call},
    {LpBuilderId::kJunctionGatesResetRouting,   "junction_gates_reset_routing",         LpBuildStage::kPerStep,     &junction_gates_reset_routing_call},
    {LpBuilderId::kBattery,                     "battery_build_lp",                     LpBuildStage::kAfterSteps,  battery_build_lp_call},
    {LpBuilderId::kWind,                        "TARQ_wind_build_lp",                   LpBuildStage::kAfterSteps,  wind_build_lp_call},
    {LpBuilderId::kSolar,                       "TARQ_solar_build_lp",                  LpBuildStage::kAfterSteps,  solar_build_lp_call},
    {LpBuilderId::kGatePeakFlow,                "TARQ_gate_peak_flow_lp",               LpBuildStage::kAfterSteps,  &gate_peak_flow_lp_call},
    {LpBuilderId::kReservoirPeakVolume,         "TARQ_reservoir_peak_volume_lp",        LpBuildStage::kAfterSteps,  &reservoir_peak_volume_lp_call},
    {LpBuilderId::kRivers,                      "TARQ_rivers_build_lp",                 LpBuildStage::kAfterSteps,  &rivers_build_lp_call},
    {LpBuilderId::kConvertEnergyValues,         "TARQ_convert_energy_values",           LpBuildStage::kAfterSteps,  TARQ_convert_energy_values_lp},
    {LpBuilderId::kEndValuation,                "TARQ_end_valuation_build",             LpBuildStage::kAfterSteps,  TARQ_end_valuation_lp},
    {LpBuilderId::kReservoirEndValueCost,       "TARQ_reservoir_end_value_cost",        LpBuildStage::kAfterSteps,  TARQ_reservoir_end_value_cost_lp},
    {LpBuilderId::kReserveGroupObligationRows,  "TARQ_reserve_group_obligation_rows",   LpBuildStage::kAfterSteps,  TARQ_reserve_group_obligation_rows},
    {LpBuilderId::kReserveGroup,                "TARQ_reserve_group_build_lp",          LpBuildStage::kAfterSteps,  TARQ_reserve_group_build_lp},
    {LpBuilderId::kCommitGroups,                "TARQ_commit_groups_build_lp",          LpBuildStage::kAfterSteps,  commit_groups_build_lp_call},
    {LpBuilderId::kDischargeGroup,              "TARQ_discharge_group_build_lp",        LpBuildStage::kAfterSteps,  &discharge_group_lp_call},
    {LpBuilderId::kProductionGroups,            "TARQ_production_groups_build_lp",      LpBuildStage::kAfterSteps,  TARQ_production_groups_build_lp},
    {LpBuilderId::kInterlock,                   "TARQ_interlock_lp",                    LpBuildStage::kAfterSteps,  &interlock_lp_call},
    {LpBuilderId::kVolumeConstraint,            "TARQ_volume_constraint_build_lp",      LpBuildStage::kAfterSteps,  TARQ_volume_constraint_build_lp},
    {LpBuilderId::kReserveCapability,           "TARQ_reserve_capability_build_lp",     LpBuildStage::kAfterSteps,  TARQ_reserve_capability_build_lp},
    {LpBuilderId::kReserveActivation,           "TARQ_build_reserve_activation_lp",     LpBuildStage::kAfterSteps,  reserve_activation_lp_call},
    {LpBuilderId::kMultiObject,                 "multi_object_build_lp",                LpBuildStage::kAfterSteps,  multi_object_build_lp},
};
// clang-format on

constexpr bool rows_in_id_order() {
  // Evaluated at compile time. It keeps each row's position equal to the number of its id, which
  // lp_builder relies on when it indexes the table directly. If the first two rows changed places,
  // position 0 would hold kBusbar, whose number is 1, and the result would be false.
  for (std::size_t i = 0; i < std::size(kBuilders); ++i) {
    if (static_cast<std::size_t>(kBuilders[i].id) != i) return false;
  }
  // The loop sees only the rows that exist, so a row missing at the end needs this count. Without
  // the kMultiObject row all the others would still match their positions, but the table would be
  // one short of kCount.
  return std::size(kBuilders) == static_cast<std::size_t>(LpBuilderId::kCount);
}
// A new builder therefore needs its enumerator and its row at the same position, and moving a row
// means moving its enumerator too. A mismatch stops the build instead of letting lp_builder return
// a neighbouring row.
static_assert(rows_in_id_order(), "one row per LpBuilderId, in its order");

constexpr bool every_row_builds() {
  // Also run by the compiler. A row whose last field is left out would have a null function
  // pointer, which is still a valid initializer, so it has to be looked for explicitly.
  for (const LpBuilderEntry& entry : kBuilders) {
    if (entry.build == nullptr) return false;
  }
  return true;
}
// This covers the rows of the table only. An entry made elsewhere can still lack its function,
// which is why lp_run_builder tests the pointer again at run time.
static_assert(every_row_builds(), "every builder of the table has its function");

}  // namespace

// The span views the constant table itself, so nothing is copied and it stays valid for the whole
// run. Walking it gives the rows in id order, with the stage in each row for callers that want a
// part of them.
std::span<const LpBuilderEntry> lp_builder_table() { return kBuilders; }

// A plain index without a range test: the compile-time checks above make it match for every id
// below kCount. Passing kCount itself would read one row past the end of the table.
const LpBuilderEntry& lp_builder(LpBuilderId id) { return kBuilders[static_cast<std::size_t>(id)]; }

// Looks the row up by id and hands it to lp_run_builder, so a builder called by its id gets the
// same null test and the same optional LP check as one run from a row.
int lp_call_builder(LpBuilderId id, const LpBuildCall& call) { return lp_run_builder(lp_builder(id), call); }

// Takes the entry itself rather than an id, so a caller can also pass an entry that is not in the
// table. It refuses an entry without a function, runs the builder, performs the LP check when that
// is switched on, and returns the builder's status.
int lp_run_builder(const LpBuilderEntry& builder, const LpBuildCall& call) {
  // The table's rows all have their function; a row handed in by a caller
  // (a stand-in) without one is a fault of that caller.
  if (builder.build == nullptr) throw TarqCoreException("The LP builder {:s} was given without a function.", builder.name);
  // The status is kept because the check comes between the call and the return. A builder that
  // throws leaves from here, so no check follows it and the exception reaches the caller
  // unchanged.
  const int status = builder.build(call);
  // The order of the tests matters: system and settings must both be known to exist before
  // check_lp is read. A call without a system or settings simply goes unchecked, and so does one
  // with check_lp equal to 0.
  if (call.system != nullptr && call.system->settings != nullptr && call.system->settings->check_lp != 0) {
    // The check follows every single call, not every stage: a builder called for 24 steps is
    // followed by 24 checks. The name passed along is the one in the entry, which can differ from
    // the name of the C++ function, as in the kBusbar row.
    lp_check_after(*call.system, builder.name);
  }
  // This is the builder's own result; no outcome of the check is merged into it, so switching
  // check_lp on does not alter the status of a call that returns.
  return status;
}
