// Energy conversion of reservoirs: how much energy one Mm3 of a reservoir's
// water yields on its way down (MWh per Mm3, from the plants below it), and
// the global water value of reservoirs given only an energy value, made once
// per model from the energy values of the reservoirs passed down to one that
// has a water value.
#pragma once

#include <vector>

struct ObjectRecord;
class tarq_plant;
class tarq_reservoir;
class tarq_sys;

// Once per model (while tarq_sys::energy_values_pending is set): the energy
// conversion factor of every reservoir in table order, then in reverse table
// order the global water value of every reservoir without water-value curves
// that is not converted yet; clears the flag.
void TARQ_convert_energy_values(tarq_sys* system);

// Sets the reservoir's "energy_conversion_factor" and its plant below (or,
// through the pump rule, a negative factor and its pump source) by walking
// down the watercourse at most 1000 steps.
void TARQ_reservoir_energy_conversion(tarq_sys* system, ObjectRecord* reservoir_record);

// The energy equivalent of a plant in kWh per m3 as the walk takes it, at
// the level `level` (m) the walk carries: "prod_factor" when above 0, else
// production / (3.6 x discharge) (0 when the discharge is not positive) at
// the best point of its best single unit (of its pump, for a pump-only
// plant). The head is max(level, "outlet_line"), raised to "intake_line"
// at the first point, less the outlet level at step 0, scenario 0; the
// lowest curve head of its units where that is below 1e-4. `levels` holds
// the levels gathered at junction gates on the way down.
double TARQ_plant_energy_equivalent(tarq_sys* system, const tarq_plant& plant, const ObjectRecord* plant_record,
                                    const std::vector<double>& levels, double level);

// The reference level (m) of the walk at `next`, reached from `current` at
// `level`: a reservoir's start level; a tunnel in a network the pressure at
// its end node of the network solved with the inputs it holds, a tunnel
// outside every network its "end_pressure" at the first point (the level
// stays where it is not given); a junction the start level of the
// reservoir its search found, else its "pressure_height" at the first
// point; a junction gate keeps the level, the level of the branch the
// water comes by, and adds it to `levels`; any other object keeps the
// level.
double TARQ_watercourse_next_level(tarq_sys* system, const ObjectRecord* next, const ObjectRecord* current,
                                   std::vector<double>& levels, double level);

// The pump rule for a reservoir below which the walk met no plant: the
// first pump-only plant among its inputs (past tunnels) that draws from a
// reservoir gives -1000 x its "prod_factor" when above 0, else -1000 x
// production / (3.6 x upflow) of its first pump's best-efficiency point at
// the lift from its intake level at step 0 (floor "outlet_line") up to this
// reservoir's start level (its lowest curve head where the lift is
// negative); the reservoir it draws from becomes the pump source. Returns
// whether one was found.
bool TARQ_reservoir_pump_conversion(tarq_sys* system, tarq_reservoir& reservoir);

// The global water value of a reservoir from the energy values of the
// reservoirs down to the first with a water value (scenario 0).
double TARQ_global_water_value_from_energy(tarq_sys* system, const tarq_reservoir& reservoir);

// The pump chain below a pump-filled reservoir: while `current` has a pump
// source, adds its energy value times its (negative) conversion factor to
// `sum` and moves to the source. Returns true with `value` = the source's
// water value (scenario 0) + sum when a source has one; false when the walk
// is to go on from the plant below `current`, or ends (no plant below).
bool TARQ_pump_chain_water_value(tarq_sys* system, const tarq_reservoir*& current, double& sum, double& value);
