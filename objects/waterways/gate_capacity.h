// Default discharge capacities of the gate types, kept in the settings:
// gate_maxcap for regular gates (type 0), overflow_maxcap for spill gates
// (type 1) and bypass_maxcap for bypass gates (type 2). Least form of the
// gate type settings; the other per-type lookups come with the gate object.
#pragma once

class tarq_sys;

// Stores `value` (m3/s) as the default capacity of the gate type; another
// type changes nothing. Returns the value.
double TARQ_set_gate_capacity(tarq_sys* sys, int gate_type, double value);
