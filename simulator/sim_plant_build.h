// The plant stage of the simulator's model build: for every plant the head
// range its units can work in, the plant record, one record per generator
// and pump with their efficiency tables, the records of its main tunnel and
// penstocks, and the delay line of its outlet; and which series drive the
// units in each simulation mode.
#pragma once

#include <cstdint>
#include <utility>

#include "core/object_record.h"
#include "core/settings/simulator_state.h"

class tarq_generator;
class tarq_plant;
class tarq_pump;

// The kind code of the record in the plant's first output slot; found is
// false when the slot is empty.
std::pair<bool, HKW_HYDCO> TARQ_plant_outlet_kind(const tarq_plant& plant);

// The lowest and highest head of the plant from what lies above and below
// it; throws TarqCoreException "Inconsistent maximum and minimum head ..."
// when the range is empty or never positive.
std::pair<double, double> TARQ_sim_plant_head_range(SimulatorState* state, const ObjectRecord* plant, std::int32_t s);

// The name of the series that drives generators (pumps) in the state's
// simulation mode: "production_schedule", "discharge_schedule",
// "production" or "discharge" ("consumption_schedule" ...).
const char* TARQ_sim_generator_drive_name(const SimulatorState& state);
const char* TARQ_sim_pump_drive_name(const SimulatorState& state);

// Steps 1 to 9 of the plant stage for every plant in table order.
void TARQ_sim_build_plants(SimulatorState* state, std::int32_t s);
SimPlant& TARQ_sim_build_plant(SimulatorState* state, const ObjectRecord* record, double lowest, double highest);
// 4 after message 3511 when the unit has no usable curves: the unit then
// has no record and runs at zero.
int TARQ_sim_build_generator(SimulatorState* state, tarq_generator& generator, std::int32_t s, double lowest,
                             double highest, double head_step);
int TARQ_sim_build_pump(SimulatorState* state, tarq_pump& pump, std::int32_t s, double lowest, double highest,
                        double head_step);
// Index -1 the main tunnel, 0 ... n - 1 the penstocks; 5 and nothing built
// for any other index.
int TARQ_sim_build_penstock(SimulatorState* state, const ObjectRecord* plant, std::int32_t index);
// The largest last discharge over the generator's turbine curves (over its
// needle combinations' curves for a Pelton generator); 0 without curves.
double TARQ_sim_generator_max_discharge(const tarq_generator& generator);
double TARQ_sim_pump_max_upflow(const tarq_pump& pump);
