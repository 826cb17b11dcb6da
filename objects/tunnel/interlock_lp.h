// Switching times of interlock constraints in the program: once the first
// tunnel of a group has been opened, the first plant of the network must stay
// stopped for the group's switch time.
#pragma once

#include "lp/lp_build.h"
#include "lp/lp_build_call.h"

class tarq_sys;

// Per constraint in list order whose two groups are both filled and lie in
// one network with a plant, and per group whose switch time is above 0: one
// row (sense L) per step i of scenario s,
//   sum over k in W(i) of P's "Generator sum discharge" (k, s, P, any unit)
//     + M x "Tunnel adjustment" (i, s, the group's first tunnel)  <=  M,
// "Tunnel interlock forward" for the first group, "... backward" for the
// second, with P the network's first plant, W(i) the steps from i through
// the one at which their summed lengths reach the switch time (or the last
// step), and M the plant's generator discharge capacity summed over W(i).
// An adjustment of +1 (the gate opened by a whole step) stops the plant over
// the window; at 0 or below the row does not bind. Throws TarqCoreException
// when a tunnel's adjustment column is missing.
void TARQ_interlock_lp(tarq_sys& system, int s);

// The last step of the window that starts at step i and lasts `minutes`: the
// first step at which the lengths from i summed in minutes (60 per hour,
// whatever the axis' time unit) reach it, or the last step of the axis.
int interlock_window_end(const LpBuilder& lp, int i, double minutes);

// The builder of the run's builder table.
int interlock_lp_call(const LpBuildCall& call);
