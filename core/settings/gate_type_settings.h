// What a gate takes from its type (0 regular, 1 spill, 2 bypass) where it
// gives nothing itself, as kept in the settings: the default discharge
// capacity (gate_maxcap, overflow_maxcap and bypass_maxcap, m3/s) and the
// number of discharge segments and their base cost (gate_segments and
// gate_cost, bypass_segments and bypass_cost; a spill gate has neither).
// "set capacity" writes the capacities; the gate's LP builders read them.
#pragma once

class tarq_sys;

// Stores `value` (m3/s) as the default capacity of the gate type; another
// type changes nothing. Returns the value.
double TARQ_set_gate_capacity(tarq_sys* sys, int gate_type, double value);
// The default capacity of the type; 0 for a type other than 0, 1 or 2.
double TARQ_gate_type_capacity(const tarq_sys& sys, int gate_type);
// Segments and base segment cost of a type; 0 for spill gates and unknown
// types.
int TARQ_gate_type_segments(const tarq_sys& sys, int gate_type);
double TARQ_gate_type_cost(const tarq_sys& sys, int gate_type);
