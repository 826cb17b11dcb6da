// One pump at (t, s) as its reserve rows see it: the index tuple, the
// consumption range [K, M] the pump builder computed, the on-off column (-1
// for none) and the columns the rows of the other reserve steps look up.
#pragma once

#include "lp/lp_build.h"

class TimeSeries;
class tarq_plant;
class tarq_pump;
class tarq_sys;

inline constexpr int kPumpKindCode = 10;  // the pump code of the schedule tuples

struct PumpReserveStep {
  PumpReserveStep(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s, int u,
                  double lowest, double highest, int on);

  tarq_sys& system;
  const tarq_plant& plant;
  const tarq_pump& pump;
  LpBuilder lp;
  int t;
  int s;
  int p;       // plant index
  int u;       // pump index in the plant
  double K;    // lowest consumption (MW)
  double M;    // highest consumption (MW)
  int on;      // on-off column, -1 for none
  bool full;   // the full description
  double h;    // hours of step t
  bool single_point;

  int production() const { return lp.find(lp_col::kPumpProduction, t, s, p, u); }
  int delivery(int k) const { return lp.find(lp_col::kPumpReserveDelivery, t, s, p, u, k); }
  int extra(int k) const { return lp.find(lp_col::kPumpReserveExtra, t, s, p, u, k); }
  int inverse_droop(int k) const { return lp.find(lp_col::kPumpInverseDroop, t, s, p, u, k); }
  bool in_reserve(int k) const;
  // A series value at (t, s) when the series exists and the value is not
  // 1e40.
  bool given(const TimeSeries* series, double* value) const;
};
