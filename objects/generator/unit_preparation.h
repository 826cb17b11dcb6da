// Bringing the unit data of all plants into the form the LP builders expect:
// turbine and pump curves given against power converted to curves against
// discharge, production data of part-owned plants scaled by the ownership
// share while a run uses them (and no more after "reset ownership"), and stop costs copied
// from start costs on request.
#pragma once

#include <memory>
#include <vector>

class tarq_plant;
class tarq_sys;

// Every turbine curve of every generator (its needle combinations' for a
// generator with needle combinations) and pump whose x unit is MW (104)
// becomes a curve against discharge (108); curves already in m3/s stay, so
// converting twice changes nothing. A curve point of efficiency 0 or a
// reference head of 0 cannot be converted and throws TarqCoreException.
void TARQ_convert_unit_curves(tarq_sys* system);

// The production data of every plant whose "ownership" differs from 100 by
// more than 1e-6 scaled by ownership / 100 for as long as the scope lives (a
// run, a simulation, a best-profit computation); the given values come back
// exactly when it ends, so that no run changes its input. A plant an
// enclosing scope has scaled is left alone (never scaled twice); nothing is
// scaled after "reset ownership". The discharges a turbine curve was
// converted to within the scope stay.
class OwnershipScaledScope {
 public:
  explicit OwnershipScaledScope(tarq_sys* system);
  ~OwnershipScaledScope();
  OwnershipScaledScope(const OwnershipScaledScope&) = delete;
  OwnershipScaledScope& operator=(const OwnershipScaledScope&) = delete;

 private:
  struct GivenValues;
  std::vector<std::unique_ptr<GivenValues>> given_;
};

// "reset ownership": once only (the command sets the ownership-reset flag
// afterwards, and no scope scales after it). Before the first run of the
// model as it stands (the model changed since) every plant's ownership
// becomes 100; after it the values are the given ones already and ownership
// keeps its value.
void TARQ_undo_ownership_scaling(tarq_sys* system);

// With the setting stop_cost_from_start_cost, every generator's and pump's
// stop costs become copies of its start costs; a unit without a start-cost
// series gets none.
void TARQ_copy_start_cost_to_stop_cost(tarq_sys* system);

// Multiplies the plant's production data by `factor` (flagged series values
// that are given, static limits, generator-efficiency x and turbine-curve y).
void TARQ_scale_plant_production(tarq_plant* plant, double factor);
