// The penalties of a plant that stays off below one of its flagged minimums
// (production, discharge, consumption, upflow). The incremental description
// builds no penalty column for a plant at 0, so the accounting and the cost
// series charge these from the results.
#pragma once

#include <memory>

class TimeSeries;
class tarq_plant;
class tarq_sys;

enum class PlantFloor { kProduction, kDischarge, kConsumption, kUpflow };

inline constexpr PlantFloor kPlantFloors[] = {PlantFloor::kProduction, PlantFloor::kDischarge,
                                               PlantFloor::kConsumption, PlantFloor::kUpflow};

// The plant result the floor applies to ("production", "discharge",
// "consumption", "upflow"); null when the plant has none.
const TimeSeries* TARQ_plant_floor_result(const tarq_plant& plant, PlantFloor floor);

// cost x minimum at (t, s), the minimum of a flow turned into the step's
// volume; 0 when the penalty cost is 0, or the minimum is not given, flagged
// off or not positive.
double TARQ_plant_floor_penalty(const tarq_sys* system, const tarq_plant& plant, PlantFloor floor, int t, int s);

// The plant's cost series of a floor ("p_constr_penalty", "q_constr_penalty",
// "consumption_penalty_cost", "upflow_penalty_cost").
std::unique_ptr<TimeSeries>& TARQ_plant_floor_cost_series(tarq_plant& plant, PlantFloor floor);
