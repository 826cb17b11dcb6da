/*
 * Writes a default discharge capacity into the one system setting the gate type selects, and hands
 * the value back even when nothing was stored.
 */
#include "objects/waterways/gate_capacity.h"

#include "core/global_settings.h"
#include "core/tarq_sys.h"

double TARQ_set_gate_capacity(tarq_sys* sys, int gate_type, double value) {
  if (sys == nullptr || sys->settings == nullptr) return value;
  tarq_global_settings& settings = *sys->settings;
  switch (gate_type) {
    case 0: settings.gate_maxcap = value; break;
    case 1: settings.overflow_maxcap = value; break;
    case 2: settings.bypass_maxcap = value; break;
    default: break;
  }
  return value;
}
