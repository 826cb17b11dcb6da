// Local water values after a solve: what a reservoir's water is worth beyond
// the value of the water below it, and the same for the incremental cost of
// a junction.
#pragma once

struct ObjectRecord;
class TimeSeries;
class tarq_sys;

// The water-value series of the first reservoir (or the incremental cost of
// the first junction) below the record, walking along first outputs: a plant
// or a record without outputs gives the reservoir its outlet river ends in,
// if any. Null when the walk finds none.
const TimeSeries* TARQ_downstream_water_value(const tarq_sys& system, const ObjectRecord* record);

// For a reservoir holding "water_value_global_result",
// "water_value_local_result" and "energy_value_local_result": at every point
// of the global series the local value is the global value less the water
// value below the plant its energy conversion ended at (or, for a
// pump-filled reservoir, less the value of the reservoir its pump draws
// from); the local energy value is that times 1 / "energy_conversion_factor"
// (0 for a factor below 1e-5 in size).
void TARQ_reservoir_local_water_values(const tarq_sys& system, const ObjectRecord* reservoir_record, int s);

// "local_incr_cost" of every junction: its "incr_cost" less the water value
// below the first plant along its first outputs.
void TARQ_junction_local_incr_cost(tarq_sys* system, int s);
