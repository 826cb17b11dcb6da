// The object builders as the construction pass of a scenario calls them:
// one table, so that the run layer reaches every object type's LP builder
// (and the per-step preparations the pass makes on objects) without
// including the object folders.
//
// Each row names one builder, the stage of the pass it belongs to and the
// function that does it. The pass decides the order and the loops (per
// scenario, per step, per object); a row is one call. Every row has its
// function (checked when the table is compiled).
//
// Adding a builder: define `int name(const LpBuildCall&)` next to its
// object (objects/<folder>/<type>_lp.cpp, over lp/lp_build.h), declare
// it in run/lp_object_builders.h and put its address in its row of
// lp_builder_table.cpp.
#pragma once

#include <span>

#include "lp/lp_build_call.h"

// Where in the pass of one scenario a builder runs.
enum class LpBuildStage {
  kBeforeSteps,  // once per scenario, before the time steps
  kPerStep,      // at every time step
  kAfterSteps,   // once per scenario, after the time steps
};

// Every builder the construction pass calls, in the pass' order.
enum class LpBuilderId : int {
  // Before the steps.
  kContracts,
  kBusbar,
  // At every step.
  kTunnelNetworkPrepare,
  kTunnelNetworkSolve,
  kTunnelNetworkWriteResults,
  kTunnelNetworkSetTimeStep,
  kGateDeltameter,
  kJunctionGatesRoutePlants,
  kJunction,
  kReservoir,
  kPlant,
  kGateOverflow,
  kGate,
  kJunctionPressure,
  kTunnelNetwork,
  kUnitLevelLimitRows,
  kGrossHeadLimitRows,
  kStartupGrossHeadRows,
  kThermal,
  kDcLines,
  kAcLines,
  kHeadOptimizationTerms,
  kJunctionGatesResetRouting,
  // After the steps.
  kBattery,
  kWind,
  kSolar,
  kGatePeakFlow,
  kReservoirPeakVolume,
  kRivers,
  kConvertEnergyValues,
  kEndValuation,
  kReservoirEndValueCost,
  kReserveGroupObligationRows,
  kReserveGroup,
  kCommitGroups,
  kDischargeGroup,
  kProductionGroups,
  kInterlock,
  kVolumeConstraint,
  kReserveCapability,
  kReserveActivation,
  kMultiObject,
  kCount
};

struct LpBuilderEntry {
  LpBuilderId id;
  const char* name;  // the builder's function name, used in messages
  LpBuildStage stage;
  LpBuilderFunction build;
};

// The rows, one per LpBuilderId in its order.
std::span<const LpBuilderEntry> lp_builder_table();
const LpBuilderEntry& lp_builder(LpBuilderId id);

// Calls a builder. A row handed to lp_run_builder without a function throws
// TarqCoreException "The LP builder <name> was given without a function.".
// When the global setting "check_lp"
// is on, checks the whole program afterwards and throws naming the builder
// and the first fault (lp/lp_check.h).
int lp_call_builder(LpBuilderId id, const LpBuildCall& call);
// The same for a row given by the caller (lp_call_builder runs the table's).
int lp_run_builder(const LpBuilderEntry& builder, const LpBuildCall& call);
