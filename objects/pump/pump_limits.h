// A pump's consumption and upflow limits at a head, its best-efficiency
// point and the turn-off limits of pumps and of a plant's pumps.
#pragma once

class tarq_plant;
class tarq_pump;
class tarq_sys;

// Which limits pump_limits_at_head applies: the first mode set of by
// consumption, by upflow, by curve and combined; none keeps the start values
// (0 for the minima, 100000 for the maxima).
struct PumpLimitMode {
  bool by_consumption = false;
  bool by_upflow = false;
  bool by_curve = false;
  bool combined = false;
};

// Consumption (MW) and upflow (m3/s) limits at head H; any output may be
// null (its part then runs only when its partner is asked for).
void pump_limits_at_head(tarq_sys* sys, const tarq_pump& pump, int t, int s, double* p_min, double* p_max, double head,
                         double* q_min, double* q_max, PumpLimitMode mode);
// The best-efficiency upflow at H (between the curves around H), clamped to
// the combined limits when `clamp`; P and eff converted from it. All 0
// without curves. `eff` may be null.
void TARQ_pump_best_efficiency_point(tarq_sys* sys, const tarq_pump& pump, int t, int s, double* q, double* p,
                                     double head, double* eff, bool clamp);
// 1e-6 for H <= 0; else the combined minimum at H (consumption or upflow)
// times the global "pump_turn_off_limit".
double TARQ_pump_turn_off_limit(tarq_sys* sys, const tarq_pump& pump, int t, int s, bool by_consumption, double head);
// 1e-6 for H <= 0; 1e6 when the plant is unavailable or has no pumps; else
// the smallest turn-off limit of its pumps that are neither in maintenance
// nor off by commitment (for t >= 0), at least 1e-6 (1e6 when none is left).
double TARQ_plant_pump_turn_off_limit(tarq_sys* sys, tarq_plant& plant, int t, int s, bool by_consumption, double head);
