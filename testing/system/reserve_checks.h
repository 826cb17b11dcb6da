// Checks of the reserve input: reserve groups against their markets,
// obligations and members; per plant, unit and step the reserves each unit
// is scheduled to deliver (hints that raise the status without being
// counted); the bounds of the unit droop; the discrete droop values; the
// reserve strategy texts; and the activation settings. None of them changes
// the model.
#pragma once

class tarq_generator;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// Adds to both counters: per market of a group a market kind that is no
// reserve kind and a missing obligation of the market's type (errors), per
// step an obligation that no member can cover (a warning); then the unit
// hints of every plant at every step.
int TARQ_check_reserve_groups(tarq_sys* system, int s, int& errors, int& warnings);
// Adds to `errors`: activation factors outside [0, 1], negative activation
// times and a negative tactical activation cost scaling. Returns 5 when
// anything was found, else 0.
int TARQ_check_reserve_activation(tarq_sys* system, int s, int& errors);
// Negative discrete droop values of every generator and pump (message 1437,
// kind 5, not counted).
int TARQ_check_discrete_droop_values(tarq_sys* system);
// The reserve strategy texts of the settings and of every plant; sets both
// counters. Counts only; no status.
void TARQ_check_reserve_strategies(tarq_sys* system, int& errors, int& warnings);

// The reserves a unit's active schedules ask for at a step (MW).
struct ReserveTotals {
  double rotating_up = 0.0;    // FCR-N, FCR-D and FRR up
  double rotating_down = 0.0;  // FCR-N, FCR-D and FRR down
  double rr_up = 0.0;
  double rr_down = 0.0;
};

// The hints of every generator and then every pump of the plant at (t, s).
int TARQ_check_unit_reserve_requirements(tarq_sys* system, const tarq_plant& plant, int t, int s);
// The totals of the unit at (t, s); returns the status of its FCR
// capability check.
int TARQ_generator_reserve_totals(tarq_sys* system, const tarq_generator& generator, ReserveTotals& totals, int t,
                                  int s);
int TARQ_pump_reserve_totals(tarq_sys* system, const tarq_pump& pump, ReserveTotals& totals, int t, int s);
// Each active FCR schedule against the capacity the unit's droop leaves:
// 2 x band x nominal power / droop.
int TARQ_check_generator_fcr_capability(tarq_sys* system, const tarq_generator& generator, int t, int s);
int TARQ_check_pump_fcr_capability(tarq_sys* system, const tarq_pump& pump, int t, int s);
// A unit in an FCR reserve group whose lower droop bound lies above the
// upper one.
int TARQ_check_generator_droop_bounds(tarq_sys* system, const tarq_generator& generator, int t, int s);
int TARQ_check_pump_droop_bounds(tarq_sys* system, const tarq_pump& pump, int t, int s);
