// What a gate takes from its type (0 regular, 1 spill, 2 bypass) where it
// gives nothing itself: the default discharge capacity, kept in the settings
// gate_maxcap, overflow_maxcap and bypass_maxcap (m3/s); the number of
// discharge segments and their base cost (gate_segments and gate_cost,
// bypass_segments and bypass_cost; a spill gate has neither); and the LP
// kind of its discharge columns.
#pragma once

class tarq_gate;
class tarq_sys;

// Stores `value` (m3/s) as the default capacity of the gate type; another
// type changes nothing. Returns the value.
double TARQ_set_gate_capacity(tarq_sys* sys, int gate_type, double value);
// The gate's `max_discharge` when positive, else the default capacity of
// its type; 0 for a type other than 0, 1 or 2.
double TARQ_gate_max_capacity(const tarq_sys& sys, const tarq_gate& gate);
// Segments and base segment cost of a type; 0 for spill gates and unknown
// types.
int TARQ_gate_type_segments(const tarq_sys& sys, int gate_type);
double TARQ_gate_type_cost(const tarq_sys& sys, int gate_type);
// Column kind of the discharge segments: 32 "Gate discharge" for type 0,
// 39 "Bypass discharge" for type 2, -1 otherwise.
int TARQ_gate_type_var_kind(int gate_type);
