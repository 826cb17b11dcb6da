// Water values across a plant: the reservoirs above and below it (through
// junctions, junction gates, tunnels and rivers), the difference of their
// water values, and the plant's energy conversion factor (kWh per m3) that
// turns it into a value per MWh.
#pragma once

struct ObjectRecord;
class tarq_junction;
class tarq_reservoir;
class tarq_sys;

// Which water values a search serves: the optimised results of the last
// solution, or the cut and end values of the reservoirs.
enum class PlantWaterValues { kOptimised, kCutValues };

// A reservoir, or a junction that stands in for one with its "incr_cost";
// both null when there is none.
struct PlantWaterEnd {
  const tarq_reservoir* reservoir = nullptr;
  const tarq_junction* junction = nullptr;
  bool found() const { return reservoir != nullptr || junction != nullptr; }
};

PlantWaterEnd TARQ_plant_reservoir_above(const tarq_sys* system, const ObjectRecord* plant, int t, int s,
                                         PlantWaterValues values);
PlantWaterEnd TARQ_plant_reservoir_below(const tarq_sys* system, const ObjectRecord* plant, PlantWaterValues values);

// Water value below minus water value above from the optimised results
// ("water_value_global_result", a junction's "incr_cost"; 0 where missing).
double TARQ_plant_water_value_difference(const tarq_sys* system, const ObjectRecord* plant, int t, int s);

// The plant's energy conversion factor in kWh per m3: 0 without a plant
// object, "prod_factor" when above 0, else production / (3.6 x discharge)
// (0 when that discharge is not positive) of the best single unit, or of a
// pump-only plant's first pump at its best efficiency, at the gross head at
// (t, s) (the lowest curve head when that is negative).
double TARQ_plant_energy_conversion_factor(tarq_sys* system, const ObjectRecord* plant, int t, int s);
// kWh per m3 of a plant at a head (m): the best-efficiency point of its
// first pump at (t, s) for a pump-only plant, else its best single unit;
// 0 when the point's discharge is not positive.
double TARQ_plant_energy_equivalent_at_head(tarq_sys* system, const ObjectRecord* plant, int t, int s, double head);
// production / (3.6 x discharge); 0 when the discharge is not positive.
double TARQ_energy_conversion_of_point(double production, double discharge);

// The water value across the plant (currency per Mm3) from the optimised
// results or from the cut and end values; with `per_energy` given, the value
// per MWh (0 where the conversion factor is not positive).
double TARQ_plant_water_value_cost(tarq_sys* system, const ObjectRecord* plant, int t, int s, PlantWaterValues values,
                                   double* per_energy);
