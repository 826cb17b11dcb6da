// The LP rows of busbars: per busbar and step the power balance with its
// excess and deficit columns, and for a busbar on the AC network the AC
// balance with the free net-injection column.
#pragma once

#include "lp/lp_build_call.h"

class CoreObject;
class LpBuilder;
class tarq_busbar;
class tarq_sys;

// The terms of one busbar at step t of scenario s.
void TARQ_busbar_build_lp(tarq_sys* system, const tarq_busbar& busbar, int t, int s);
// The busbar stage of a scenario: every busbar (list order) at every step.
int TARQ_busbars_build_lp(const LpBuildCall& call);
// The power balance row at (t, s) that a unit on `busbar` enters: the
// busbar's, or balance 0 when the unit has none. Throws TarqCoreException
// naming the unit when that row was not built, so that no unit's power is
// left out of the balance.
int TARQ_busbar_balance_row(const LpBuilder& lp, const tarq_busbar* busbar, const CoreObject& unit, int t, int s);
