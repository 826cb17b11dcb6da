// The end-of-horizon valuation of one scenario: the "End volume" column of
// every reservoir in its end balance, valued by the reservoir's single water
// value, its water-value curve (in segments) or the cut rows of its cut
// group; the reservoir penalty raised against the water values; and the
// values of water in transit and of overflow at the last step.
#pragma once

class tarq_river;
class tarq_reservoir;
class tarq_sys;
struct LpBuildCall;

// The penalty the reservoir penalty columns cost: "rsv_penalty_cost", or 10
// times the highest water value coefficient when that is larger (then, while
// the first iteration of a full-mode run builds its first scenario and
// reservoir penalties are on, message 3336 says so).
double TARQ_end_valuation_penalty(tarq_sys* system, int s);

// The LP part of the end valuation for scenario s.
void TARQ_end_valuation_build(tarq_sys* system, int s);
// Lowers the "End volume" cost of every reservoir that has a single end
// water value by that value (a value per MWh times the reservoir's energy
// conversion factor).
void TARQ_reservoir_end_value_cost(tarq_sys* system, int s);

// What the program's end valuation gives `volume` Mm3 left in the reservoir
// at the end, as a value (the program's cost is its negative): its water-
// value curve's segments filled most valuable first, the one value of a
// one-point curve, or its global water value without a curve (a reservoir of
// a cut group gets none of these: its group's cuts value it), plus its
// single end water value when given.
double TARQ_reservoir_end_volume_value(const tarq_reservoir& reservoir, double volume);

// The value of a river's delayed water at the end: its "delayed_water_value"
// when above 0, else the delay water value of the reservoir it leads to plus,
// when "delayed_water_energy_value" is above 0, that value times the
// reservoir's energy conversion factor.
double TARQ_river_delayed_water_value(const tarq_sys* system, const tarq_river& river, const tarq_reservoir& below,
                                      int s);

// The builders of the construction pass.
int TARQ_convert_energy_values_lp(const LpBuildCall& call);
int TARQ_end_valuation_lp(const LpBuildCall& call);
int TARQ_reservoir_end_value_cost_lp(const LpBuildCall& call);
