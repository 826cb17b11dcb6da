// What a plant's units have in common: head limits, Pelton generators,
// curve heads, production areas and the commitment order of generators.
#pragma once

#include <utility>
#include <vector>

class XY;
class XYN;
class tarq_generator;
class tarq_plant;
class tarq_sys;

// 1 when any generator or pump has "gross_head_min" or "gross_head_max".
int TARQ_plant_has_head_limits(const tarq_plant& plant);
// 1 when any generator or pump has "startup_gross_head_min".
int TARQ_plant_has_startup_head_limit(const tarq_plant& plant);
// 1 when any generator is a Pelton generator.
int TARQ_plant_has_needle_generators(const tarq_plant& plant);
// 1 when the plant has pumps and no generator.
int TARQ_plant_is_pump_only(const tarq_plant& plant);
// The lowest reference head of all unit efficiency curves (a Pelton
// generator's through its needle combinations), at most 10000.
double TARQ_plant_min_curve_head(const tarq_plant& plant);
// The largest discharge of all the generator's turbine curves, over every
// needle combination of a Pelton generator.
double TARQ_generator_max_turbine_discharge(tarq_generator& generator);

// The integer part of the plant's flagged "prod_area", else 1.
int TARQ_plant_production_area(const tarq_plant& plant, int t, int s);
// Generator i's own flagged "prod_area", else the plant's, else 1.
int TARQ_generator_production_area(const tarq_plant& plant, int i, int t, int s);
// The largest production area of any generator of any plant at any step of
// scenario s, and of any market; 0 without a time axis.
int TARQ_max_production_area(const tarq_sys* sys, int s);

// The commitment rank of generator i: from the "priority" series when any
// generator of the plant has one whose flag allows (its value minus 1, -1
// without), else its place in the plant's "gen_priority" list; -1 none.
int TARQ_generator_priority_rank(const tarq_plant& plant, int i, int t, int s);
// The generators with a rank, by ascending rank (equal ranks keep plant order).
std::vector<tarq_generator*> TARQ_plant_generators_by_priority(const tarq_plant& plant, int t, int s);
