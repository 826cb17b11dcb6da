// The rows that keep a reservoir's storage within its time-dependent hard
// limits, hold it to a volume schedule or a band around it, and price
// deviations from its tactical limits; and "expand window", which opens
// the schedule band at the end of the horizon.
//
// Each builder acts on the storage column (t, s, r) that reservoir_build_lp
// made before it. Schedule and slack series describe the state at the end
// of a step and are read at point t+1, the limit series at point t.
#pragma once

#include <string_view>

class tarq_reservoir;
class tarq_sys;

// "rsv min volume" (storage + penalty >= L) with its penalty column, where
// the lower limit L lies more than 1e-6 Mm3 above the volume at `lrl`.
void reservoir_min_volume_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// "rsv max volume" (storage - penalty <= U) with its penalty column, where
// `max_vol_constr` or the volume at `max_head_constr` lies below the crest
// (less 1e-6 Mm3), or at every step when the reservoir can overflow (U is
// then 1e20 where no limit is in force).
void reservoir_max_volume_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// The schedule row (storage = schedule) or, with `upper_slack` or
// `lower_slack`, the band between them, the missing side closed by the
// schedule. `schedule_flag` 1 acts at the last step only, 2 at every step
// but the last, any other value never.
void reservoir_volume_schedule_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// The tactical maximum (minimum): storage less (plus) its penalty column at
// most (at least) the limit, the penalty costing the step's hours times
// `tactical_cost_max` (`tactical_cost_min`). Nothing where the cost is not
// positive, no limit is in force or the hard limit is tighter.
void reservoir_tactical_max_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
void reservoir_tactical_min_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);

// "expand window": the last point of the first scenario row of
// `upper_slack` becomes `max_vol` and that of `lower_slack` the reservoir's
// smallest volume, for the named reservoir or, with an empty name, for
// every reservoir in table order. Returns 0, or 3 after message 3236 when
// no reservoir has the name.
int TARQ_reset_reservoir_slack_end(tarq_sys& system, std::string_view name);
