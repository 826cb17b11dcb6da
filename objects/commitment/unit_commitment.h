// The commitment held in the incremental description. When a run passes
// from the full to the incremental iterations, every generator and pump gets
// fresh working commitment series: committed where the latest solution ran
// the unit, then, for plants without binary commitment, corrected to meet
// the plant's production schedule, to follow the solver's discharge when the
// plant's results are out of balance, or to reach the plant's minimum
// production or discharge. The unit builders read these series through the
// unit states.
#pragma once

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Replaces every unit's working series (the flag series by a constant 1,
// the commitment by zeros on the model's steps, both with second header
// integer 10000), then commits the units of every plant at every step of
// every scenario.
void TARQ_prepare_unit_schedule_series(tarq_sys* system);

// The commitment of one plant's units at (t, s) from the latest solution
// and the plant's rules. A rule that finds no units prints message 3543
// (production schedule) or 3534 (minimum production or discharge) with the
// plant name and the step's start.
void TARQ_plant_commit_units(tarq_sys* system, const ObjectRecord* plant, int t, int s);

// Whether a plant out of balance is recommitted to the solver's discharge
// at (t, s): the global "plant_unbalance_recommit" when not 0 (true at 1),
// else the plant's series where it is not 0 (true at 1); else false.
bool TARQ_plant_recommit_active(const tarq_sys* system, const tarq_plant& plant, int t, int s);
