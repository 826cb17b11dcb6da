// Droop and reserve participation of pumps.
#include "objects/pump/pump_reserves.h"

#include <array>
#include <cmath>
#include <memory>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/generator/unit_droop.h"
#include "objects/generator/unit_reserve_participation.h"
#include "records/pump/pump.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"

// Answers what one pump offers to droop and reserves at (t, s), keeping no state between calls.
// The droop, capability and schedule queries forward to the generic unit_droop and unit_reserves
// helpers, so their rules are changed there and not here. The direction and FCR tests all run
// through in_any into pump_in_reserve, which makes that function the single gate for
// participation.
double TARQ_pump_droop_cost(const tarq_sys* sys, const tarq_pump& pump, int k, int t, int s) {
  return unit_droop::cost(sys, pump, k, t, s);
}

double TARQ_pump_fixed_droop(const tarq_pump& pump, int k, int t, int s) { return unit_droop::fixed(pump, k, t, s); }

const std::vector<double>& TARQ_pump_discrete_droop_values(const tarq_pump& pump, int k) {
  return unit_droop::discrete_values(pump, k);
}

double TARQ_pump_min_droop(const tarq_pump& pump, int k, int t, int s) { return unit_droop::min_droop(pump, k, t, s); }

double TARQ_pump_max_droop(const tarq_pump& pump, int k, int t, int s) { return unit_droop::max_droop(pump, k, t, s); }

double TARQ_pump_droop_result(const tarq_pump& pump, int k, int t, int s) { return unit_droop::result(pump, k, t, s); }

tarq_pump_reserve_capability* TARQ_pump_reserve_capability(const tarq_pump& pump, int k) {
  return unit_reserves::capability(pump, k);
}

bool TARQ_pump_reserve_schedule(const tarq_pump& pump, int k, int t, int s, double* value) {
  return unit_reserves::schedule(pump, k, t, s, value);
}

bool pump_in_reserve(const tarq_pump& pump, int k, int t, int s) { return unit_reserves::participates(pump, k, t, s); }

namespace {

// Stops at the first type the pump takes part in; N is deduced from the array, and an empty list
// gives false.
template <size_t N>
bool in_any(const tarq_pump& pump, const std::array<int, N>& types, int t, int s) {
  for (const int k : types) {
    if (pump_in_reserve(pump, k, t, s)) return true;
  }
  return false;
}

}  // namespace

bool TARQ_pump_in_up_reserve(const tarq_pump& pump, int t, int s) {
  return in_any(pump, std::array<int, 4>{0, 2, 4, 6}, t, s);
}
bool TARQ_pump_in_down_reserve(const tarq_pump& pump, int t, int s) {
  // RR_DOWN counts here, so a pump whose only reserve is the one it delivers by starting still
  // reports down reserve.
  return in_any(pump, std::array<int, 4>{1, 3, 5, 7}, t, s);
}
bool TARQ_pump_in_fcr(const tarq_pump& pump, int t, int s) { return in_any(pump, std::array<int, 4>{0, 1, 2, 3}, t, s); }

bool TARQ_pump_rr_up_stop_mip(const tarq_sys* sys, const tarq_pump& pump, int t, int s) {
  // Once the pump has its own series, the global setting is not consulted: a series value of 0
  // gives false even when the global value is 1.
  if (pump.rr_up_stop_mip_flag != nullptr) return pump.rr_up_stop_mip_flag->get_value(t, s) > 0.0;
  return sys->settings->rr_up_stop_mip != 0;
}
