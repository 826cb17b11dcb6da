// One generator (or needle combination n of a Pelton generator) at (t, s)
// as its reserve rows see it: the index tuple, the production range the
// unit builder computed, the commitment column (-1 for none) and the
// columns the rows of the other reserve steps look up.
#pragma once

#include "lp/lp_build.h"

class tarq_generator;
class tarq_plant;
class tarq_sys;

struct GeneratorReserveStep {
  GeneratorReserveStep(tarq_sys& system, tarq_plant& plant, tarq_generator& generator, int t, int s, double pmin,
                       double pmax, int n, int c);

  tarq_sys& system;
  tarq_plant& plant;
  tarq_generator& generator;
  LpBuilder lp;
  int t;
  int s;
  int p;  // plant index
  int g;  // generator index in the plant
  int n;  // needle combination (0 for an ordinary generator)
  double pmin;
  double pmax;
  int c;     // commitment column, -1 for none
  int u;     // LP unit of the production column
  bool full; // the full description
  double h;  // hours of step t
  bool pelton;

  int production() const { return lp.find(lp_col::kGeneratorProduction, t, s, p, u); }
  int delivery(int k) const { return lp.find(lp_col::kReserveGeneratorDelivery, t, s, p, g, n, k); }
  int extra(int k) const { return lp.find(lp_col::kReserveGeneratorExtra, t, s, p, g, n, k); }
  int inverse_droop(int k) const { return lp.find(lp_col::kGeneratorInverseDroop, t, s, p, g, n, k); }
  int fcr_on_off() const { return lp.find(lp_col::kReserveFcrMip, t, s, p, g, n); }
  int rr_down_to_zero() const { return lp.find(lp_col::kReserveGeneratorRrDownToZero, t, s, p, g, n); }
  // A series value at (t, s) when the series exists and the value is not
  // 1e40.
  bool given(const TimeSeries* series, double* value) const;
};
