/*
 * Checks a pump's reserve participation at a step and throws TarqCoreException when it takes part
 * in a type the called function covers. Otherwise the functions return without touching the
 * program.
 */
#include "objects/generator/unit_reserve_rows.h"

#include <string_view>

#include "core/tarq_core_exception.h"
#include "objects/pump/pump_reserves.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr int kReserveTypes = 8;
constexpr int kRrDown = 7;

// Does not return, so callers need no path after it; the message names the unit, its plant and the
// rows concerned.
[[noreturn]] void not_built(std::string_view unit_kind, const std::string& unit, const tarq_plant& plant,
                            std::string_view what) {
  throw TarqCoreException("{:s} {:s} of plant {:s} needs {:s}, which is not built yet", unit_kind, unit, plant.name,
                          what);
}

template <typename InReserve>
bool in_any(InReserve in_reserve) {
  // Stops at the first type that holds, so later types are not queried.
  for (int k = 0; k < kReserveTypes; ++k) {
    if (in_reserve(k)) return true;
  }
  return false;
}

}  // namespace

void TARQ_pump_reserve_rows(tarq_sys& /*system*/, const tarq_plant& plant, const tarq_pump& pump, int t, int s,
                            double /*lowest*/, double /*highest*/, int /*k*/, int /*on_column*/) {
  if (in_any([&](int k) { return pump_in_reserve(pump, k, t, s); })) {
    not_built("Pump", pump.name, plant, "its reserve rows (TARQ_pump_reserve_rows)");
  }
}

// Looks at type 7 alone: a pump that is only in other reserve types passes here, though
// TARQ_pump_reserve_rows would throw for it.
void TARQ_pump_rr_down_rows(tarq_sys& /*system*/, const tarq_plant& plant, const tarq_pump& pump, int t, int s,
                            double /*lowest*/, double /*highest*/, int /*k*/, int /*on_column*/) {
  if (pump_in_reserve(pump, kRrDown, t, s)) {
    not_built("Pump", pump.name, plant, "its RR_DOWN reserve rows (TARQ_pump_rr_down_rows)");
  }
}
