// A gate's discharge capacity and the LP kind of its discharge columns; what
// it takes from its type's settings is in core/settings/gate_type_settings.h.
#pragma once

#include "core/settings/gate_type_settings.h"

class tarq_gate;
class tarq_sys;

// The gate's `max_discharge` when positive, else the default capacity of
// its type; 0 for a type other than 0, 1 or 2.
double TARQ_gate_max_capacity(const tarq_sys& sys, const tarq_gate& gate);
// Column kind of the discharge segments: 32 "Gate discharge" for type 0,
// 39 "Bypass discharge" for type 2, -1 otherwise.
int TARQ_gate_type_var_kind(int gate_type);
