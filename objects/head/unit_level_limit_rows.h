// Water-level limits of units: a generator may run only while the reservoir
// above its plant is high enough ("upstream_min") and the one below low
// enough ("downstream_max"); a pump only while the one above is low enough
// ("upstream_max") and the one below high enough ("downstream_min"). Each
// limit becomes a row on the storage column of that reservoir, switched by
// the unit (unit_switched_limits.h). A limit counts at (t, s) when its series
// exists, its flag series is on there and its value is given.
//
// Limits in metres (unit 102, adjusted scale) become the reservoir's volume
// at that level, limits in % (103) that share of its "max_vol"; any other
// unit is a volume in Mm3.
#pragma once

class tarq_generator;
class tarq_pump;
class tarq_reservoir;
class tarq_sys;
struct ObjectRecord;

// Every level-limit row of every plant of the plant table at (t, s). Row
// tuples are (t, s, plant table position, unit position in its plant).
void TARQ_unit_level_limit_rows(tarq_sys* sys, int t, int s);

// The reservoir in which a limit on the side `record` of a plant is
// measured: the reservoir of a reservoir record; for a tunnel record, of the
// reservoirs of its network whose range [lrl, hrl] (adjusted scale) holds
// the limit value the one with the smallest "max_vol" (the first of equal
// ones), null when none does; null for any other kind or no record. A
// tunnel outside every network throws TarqCoreException.
const tarq_reservoir* level_limit_reservoir(const ObjectRecord* record, double limit);

// One row each, reading the unit's limit at (t, s) (which must count):
//   "Gen upstream min"   V - v.on >= 0          (on: every combination's on-off column)
//   "Gen downstream max" V + (M - v).on <= M    (M the reservoir's maximum volume)
//   "Pump downstream min", "Pump upstream max" the same on the pump's column;
// in the incremental description V >= v (V <= v) when the unit ran, else
// V >= 0 (V <= M). p is the plant's table position, g (k) the unit's
// position in its plant.
void gen_upstream_min_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_generator& generator, int t, int s,
                          int p, int g);
void gen_downstream_max_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_generator& generator, int t,
                            int s, int p, int g);
void pump_upstream_max_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_pump& pump, int t, int s, int p,
                           int k);
void pump_downstream_min_row(tarq_sys* sys, const tarq_reservoir& reservoir, const tarq_pump& pump, int t, int s,
                             int p, int k);
