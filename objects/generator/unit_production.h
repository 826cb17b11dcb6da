// Production function of a generator at a head: production from discharge,
// its inverses (with and without generator efficiency), the total
// efficiency, the affinity switch and the discharge of best turbine
// efficiency. Discharge in m3/s, head in m, production in MW; the curves
// hold efficiencies in percent. Hydraulic power is 0.001 * g * Q * H MW.
//
// The two iterations never stop a run: they return their best value and, at
// most ten times each per system object, print a diagnosis warning (3204 for
// Q->P, 3203 for P->Q) whose kind they fold into the system's run status.
#pragma once

#include <cstdint>
#include <optional>

#include "core/values/xyn_at_reference.h"

class XY;
class XYN;
class tarq_generator;
class tarq_sys;

// The turbine efficiency curves (or those of the needle combination lent to
// the generator); a generator without them throws TarqCoreException.
const XYN& TARQ_generator_turbine_curves(const tarq_generator* generator);

// The affinity switch: the global universal_affinity_flag unless it is -1,
// else the generator's affinity_eq_flag.
int TARQ_generator_uses_affinity(const tarq_generator* generator, const tarq_sys* system);

// Turbine efficiency as a fraction at (Q, H), by spline or linearly.
double TARQ_generator_turbine_efficiency(const tarq_generator* generator, const tarq_sys* system, bool spline,
                                         double discharge, double head);

// Production in MW for discharge Q at head H; 0 for Q = 0.
double TARQ_generator_production_from_discharge(const tarq_generator* generator, tarq_sys* system, double head,
                                                double discharge);

// The same conversion for many discharges of one generator at heads close
// to one another (the candidates of its best point): the turbine curves
// around the last head serve the next one when it lies between them. Values
// and reports are those of TARQ_generator_production_from_discharge. Lives
// within one loop: the generator's curves must not change meanwhile.
class GeneratorProduction {
 public:
  GeneratorProduction(const tarq_generator& generator, tarq_sys& system) : generator_(generator), system_(system) {}
  double at(double head, double discharge);

 private:
  const tarq_generator& generator_;
  tarq_sys& system_;
  std::optional<XYNAtReference> turbine_;  // at the last head
};

// Total efficiency as a fraction (turbine times generator efficiency); 0 for
// Q = 0.
double TARQ_generator_total_efficiency(const tarq_generator* generator, tarq_sys* system, double head,
                                       double discharge);

// Discharge that gives production P at head H (Newton); 0 for P <= 0 or
// H <= 0, never above the largest turbine discharge at H. With use_start the
// iteration starts at `start`.
double TARQ_generator_discharge_from_production(const tarq_generator* generator, tarq_sys* system, bool use_start,
                                                bool spline, double head, double production, double start);

// The turbine alone (no generator efficiency): the discharge for P at H,
// reported by the result instead of printing; *discharge is 0 when not found.
bool TARQ_generator_turbine_discharge_for_production(const tarq_generator* generator, const tarq_sys* system,
                                                     bool spline, double head, double production, double start,
                                                     double* discharge);

// Discharge of best turbine efficiency at head H; with `clamp` kept within
// the unit's discharge limits at (t, s) (the lower limit wins when they
// cross). 0 without turbine curves.
double TARQ_generator_best_efficiency_discharge(tarq_generator* generator, tarq_sys* system, int32_t t, int32_t s,
                                                bool clamp, double head);

// True when the first turbine curve has exactly one point.
bool TARQ_generator_has_single_point_curve(const tarq_generator* generator);
