/*
 * Gives a gate's discharge capacity, its own positive maximum before its type's default, and maps
 * gate types to the LP column kinds of their discharge.
 */
#include "objects/gate/gate_capacity.h"

#include "lp/lp_kind_names.h"
#include "records/gate/gate.h"

double TARQ_gate_max_capacity(const tarq_sys& sys, const tarq_gate& gate) {
  if (gate.max_discharge > 0.0) return gate.max_discharge;
  return TARQ_gate_type_capacity(sys, gate.special_type);
}

int TARQ_gate_type_var_kind(int gate_type) {
  switch (gate_type) {
    case 0: return lp_col::kGateDischarge.number;
    case 2: return lp_col::kBypassDischarge.number;
    default: return -1;
  }
}
