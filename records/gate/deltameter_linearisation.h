// The linearisation of a deltameter gate's flow at one time step: one
// record per gate, in gate-table order, held by the system object during a
// build. The gate builders fill it at every step; the reservoirs above and
// below the gate read their coefficients from it.
#pragma once

#include <cstdint>

struct DeltameterLinearisation {
  std::int32_t is_deltameter;     // 1 when filled for a deltameter gate at the current step
  double upstream_volume;         // Mm3, of the reservoir above at the linearisation point
  double downstream_volume;       // Mm3, of the reservoir below
  double flow;                    // m3/s at the linearisation point
  double upstream_coefficient;    // d flow / d upstream volume (m3/s per Mm3)
  double downstream_coefficient;  // d flow / d downstream volume (m3/s per Mm3)
};
