// Minimum up and down times of a whole plant: a binary "Plant on off" column
// per step that is 1 exactly when any of the plant's units runs, and the
// windows of min_up_down_windows.h on it, with the plant's production and
// consumption history before the horizon.
#pragma once

class tarq_plant;
class tarq_sys;

// The "Plant on off" column z of (t, s) and its two "Plant status row"
// rows: N z - sum of unit on-off >= 0 (on when any unit runs; N the number
// of generators and pumps) and z - sum <= 0 (off when none does). Every unit
// on-off column found at the step (one per needle combination of a Pelton
// generator) becomes binary. Returns z.
int TARQ_plant_status_rows(tarq_sys* system, tarq_plant* plant, int s, int t);

// Status rows, "Plant change state" columns (t, s, p, 0 may start / 1 may
// stop), "Plant turn on off ok" rows and "min up downtime" rows (t, s, p,
// 0..3) over every step of scenario s where a rule is active. An
// unavailable plant has z fixed at 0 (and rows only after a free step), a
// scheduled one z fixed at 1.
void TARQ_plant_min_up_down_time_rows(tarq_sys* system, tarq_plant* plant, int s);

// Minutes the plant has been in its state at the optimisation start, and in
// *on whether it ran; -1 without any history (then *on is left alone).
// Without a change in the history: an off plant counts as off for its
// "min_downtime", a running one since its earliest history entry.
double TARQ_plant_initial_state(const tarq_plant& plant, int* on);

// The history value in force `minutes` before the start: the plant's own
// "historical_production" when it has history, else the sum of its
// generators' (positive values only). The same for "historical_consumption"
// of the plant or its pumps. 0 where no entry is in force.
double TARQ_plant_history_production_at(const tarq_plant& plant, double minutes);
double TARQ_plant_history_consumption_at(const tarq_plant& plant, double minutes);
