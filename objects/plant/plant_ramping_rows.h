// Soft step-to-step ramping of a plant's summed production and summed
// discharge. The limits are per hour of the preceding step; each row has a
// penalty column that takes the excess at a cost. At the first step the
// plant's history before the start stands for the previous step.
//
// With P(t) the sum of the plant's "Generator production" columns:
//   "Plant power ramping" (t, s, p, 1): P(t) - P(t-1) - penalty <= U
//   "Plant power ramping" (t, s, p, 0): P(t-1) - P(t) - penalty <= D
// U and D are the limits at (t, s) times the hours of step t-1 (of step 0
// at t = 0) times the setting "ramp_scale_factor"; at t = 0, P(-1) is the
// average history over those hours and goes to the right-hand side. The
// discharge rows are the same over "Generator sum discharge".
#pragma once

class tarq_plant;
class tarq_sys;

// Status 5 when the system or the plant is missing or "ramp_code" is -1,
// else 0. The power rows are switched off altogether by
// "production_ramp_penalty_flag" 0; the discharge rows have no such switch.
// Without history neither builds anything at t = 0.
int TARQ_plant_power_ramping_rows(tarq_sys* system, const tarq_plant* plant, int t, int s, int plant_index);
int TARQ_plant_discharge_ramping_rows(tarq_sys* system, const tarq_plant* plant, int t, int s, int plant_index);
