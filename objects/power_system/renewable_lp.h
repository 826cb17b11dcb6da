// The program terms of wind and solar units: per unit and step the forecast
// split into delivered power, which feeds the busbar's balance, and
// curtailment at its cost.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;

// The terms of every wind (solar) unit, in list order, at every step of
// scenario s.
void TARQ_wind_build_lp(tarq_sys& system, int s);
void TARQ_solar_build_lp(tarq_sys& system, int s);
// The same as builders of the construction pass.
int wind_build_lp_call(const LpBuildCall& call);
int solar_build_lp_call(const LpBuildCall& call);
