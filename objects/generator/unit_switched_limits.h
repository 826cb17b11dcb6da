// Rows that hold a unit's own limit only while the unit runs (or starts).
// In the full description the limit enters through the unit's columns (the
// on-off or start columns of every needle combination of a generator, the
// pump's own), which are 1 while it runs; in the incremental description,
// which has no such columns, through the right-hand side when the unit ran in
// the latest solution. The water-level and gross-head limits share this form.
#pragma once

#include <vector>

#include "lp/lp_build.h"

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// Which of a unit's columns switch its limit.
enum class UnitSwitchColumn {
  kOnOff,    // "Gen on-off" / "Pump on-off" through the plant's own periods
  kStartup,  // "Gen startup" / "Pump startup" of the step itself
};

// How one unit switches a limit at (t, s).
struct UnitSwitch {
  bool full = true;          // the full description: the columns carry the limit
  std::vector<int> columns;  // the unit's existing switching columns (full description)
  bool ran = false;          // incremental description: production (consumption) above 0
};

// The switch of generator g (its position in the plant) at (t, s): one
// column per needle combination of a Pelton generator (at least one), the
// generator's own otherwise. `plant_index` is the plant index of the start
// columns' tuples; the on-off columns are found through the plant's record.
UnitSwitch generator_switch(const tarq_sys& system, const tarq_plant& plant, int g, UnitSwitchColumn column,
                            int plant_index, int t, int s);
// The switch of pump k (its position in the plant) at (t, s).
UnitSwitch pump_switch(const tarq_sys& system, const tarq_plant& plant, int k, UnitSwitchColumn column,
                       int plant_index, int t, int s);

// The unit's part of a row whose other terms measure a quantity x:
//   sense 'G': x >= limit while the unit runs, x >= 0 otherwise: -limit on
//     every column, or limit added to the right-hand side when the unit ran;
//   sense 'L': x <= limit while the unit runs, x <= ceiling otherwise:
//     ceiling added to the right-hand side and (ceiling - limit) on every
//     column, or limit - ceiling added as well when the unit ran.
// The ceiling must be at least the largest x the other terms allow. The
// row's sense is set here; its right-hand side is added to.
void switched_limit_terms(LpBuilder& lp, int row, char sense, double limit, double ceiling, const UnitSwitch& unit);
