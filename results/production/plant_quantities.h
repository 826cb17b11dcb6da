// Plant quantities worked out from a plant's results, which the result
// files read when they are written: the marginal cost, the efficiency and
// that of the best single unit, the spinning reserves and the value per hour
// of the water a plant takes from the reservoirs above it. Each works on one
// plant, step t and scenario s.
#pragma once

#include <vector>

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Currency per MWh of one more MW, at head h: from two operating points of
// the running units when the plant runs, from its best unit otherwise. 1e20
// when no point can be made or its efficiency is at most 0.001; the global
// `load_penalty_cost` when the discharge cannot grow. `status` becomes 0.
double TARQ_plant_marginal_cost(tarq_sys* system, tarq_plant& plant, int t, int s, int& status, double head);
// The best total efficiency (a fraction) over the plant's generators at
// their best-efficiency discharge at (t, s) and head h, with that
// generator's discharge and production; 0 (outputs 0) without generators.
double TARQ_plant_best_unit_point(tarq_sys* system, tarq_plant& plant, int t, int s, double& discharge,
                                  double& production, double head);
// The plant's efficiency in percent from its production and discharge at
// (t, s) and head h; `best_efficiency` gets the best single unit's
// efficiency scaled to h, `best_production` the production of the available
// units at best efficiency (0 when there are none).
double TARQ_plant_efficiency(tarq_sys* system, tarq_plant& plant, int t, int s, double& best_efficiency,
                             double& best_production, double head);
// Adds the plant's spinning reserves up and down and its room to its largest
// production at (t, s) to the three accumulators; generators in maintenance
// add nothing.
void TARQ_plant_spinning_reserves(tarq_sys* system, tarq_plant& plant, int t, int s, double& up, double& down,
                                  double& total);
// Value per hour of the water the object (plant, junction or junction gate)
// takes from the reservoirs above it, from the reservoirs' water-value
// differences (one per reservoir, in table order); 0 for other kinds.
double TARQ_plant_water_cost_rate(const tarq_sys* system, const ObjectRecord* object,
                                  const std::vector<double>& differences, int t, int s);
