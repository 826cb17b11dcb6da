// The program terms of batteries: per battery and step the stored energy
// carried from step to step, the charge and discharge columns in the
// busbar's balance, schedules, the binary that keeps charging and
// discharging apart, and reserve deliveries within the power headroom.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;

// The terms of every battery (list order) at every step of scenario s.
// Throws TarqCoreException naming the battery and the attribute when an
// efficiency is not above 0.
void battery_build_lp(tarq_sys& system, int s);
// The same as a builder of the construction pass.
int battery_build_lp_call(const LpBuildCall& call);
