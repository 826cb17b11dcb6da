// Gates with terms of their own in the program: deltameter gates, whose flow
// follows the level difference around them, linearised at the last
// solution; spill gates, carrying a reservoir's volume over its spill level,
// priced by the reservoir's overflow cost or the gate's spill cost curve;
// and the peak-flow cost of any gate over the horizon. The conventions of
// the columns are those of gate_lp_common.h.
#pragma once

#include "objects/gate/gate_lp_common.h"

struct DeltameterLinearisation;
class tarq_gate;
class tarq_reservoir;
class tarq_sys;
struct ObjectRecord;

// ---- Deltameter gates ----
// Frees the system's linearisation records and makes n zeroed ones; returns
// the first.
DeltameterLinearisation* TARQ_alloc_deltameter_records(tarq_sys& system, int n);
// The record of the gate with that index; null when there is none.
DeltameterLinearisation* TARQ_deltameter_record(tarq_sys& system, int gate_index);
// Linearises the flow of the gate at (t, s) around the storages of the
// reservoirs above (its first input) and below (its first output) at the end
// of step t, and fills the record.
void TARQ_gate_deltameter_linearise(const tarq_gate& gate, int t, int s, DeltameterLinearisation& record);
// First at every step: fills every gate's record (new records at t = 0) and
// gives every deltameter gate its "Gate flow" row, whose storage terms the
// reservoirs above and below add. A deltameter gate without reservoirs
// with a level-volume curve above and below throws TarqCoreException at
// t = 0, before any term is made.
void TARQ_gate_deltameter_lp(tarq_sys& system, int t, int s);
// The discharge column of a deltameter gate in its "Gate flow" row, with the
// gate's slack when it has one.
void TARQ_gate_deltameter_discharge_lp(tarq_sys& system, tarq_gate& gate, const GateArrivals& arrivals, int t, int s);

// ---- Spill gates ----
// The spill of the gate below the reservoir at (t, s), tied to the
// reservoir's "Volume over limit" column by the slope of the first two
// points of its `flow_descr`; nothing without two such points.
void TARQ_gate_overflow_lp(tarq_sys& system, const ObjectRecord* reservoir, const ObjectRecord* gate, int t, int s);
// The spill cost (NOK/Mm3) of the reservoir at (t, s): its `overflow_cost`
// where given with its flag on, else the setting "overflow_cost"; plus
// "overflow_cost_time_factor" per hour from the start of the horizon to
// the start of step t.
double gate_spill_cost(const tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// The spill column `spill` as the sum of segments priced by the gate's
// `spill_cost_curve`, up to the volume `limit`.
void TARQ_gate_spill_segments(tarq_sys& system, const tarq_gate& gate, int spill, double point, int t, int s,
                              double limit);

// ---- Peak flow ----
// After the steps: for every gate with a `peak_flow_cost_curve`, the highest
// flow of scenario s, priced by segments of the curve (the last unbounded).
void TARQ_gate_peak_flow_lp(tarq_sys& system, int s);
