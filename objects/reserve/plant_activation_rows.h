// Rows that keep the reservoirs around a plant within their volume limits,
// and optionally within their tactical limits, while a share of the plant's
// sold reserve is activated for the expected activation time. A violation
// is paid through a penalty column. The reserve activation builder
// (reserve_activation_lp.h) decides the plant, type, step and reservoirs
// and hands in a table from reservoir to the volume moved per MW of
// activated reserve. Reserve types k: 0 FCR_N_UP, 1 FCR_N_DOWN, 2 FCR_D_UP,
// 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN; even types are up.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/values/time_series.h"

class tarq_plant;
class tarq_reservoir;
class tarq_sys;

// Reservoir to its volume change (Mm3) per MW of activated reserve at each
// step; the reservoirs are not owned, the series are.
using ActivationTable = std::unordered_map<const tarq_reservoir*, std::unique_ptr<TimeSeries>>;

// The plant's activation time of type k in hours: its own value when above
// -1e-6, else the global setting of the same name. Throws
// TarqCoreException for a type outside 0..7.
double TARQ_plant_activation_time(const tarq_sys& system, const tarq_plant& plant, int k);
// The plant's activation factor and penalty cost of type k at (t, s): its
// own series where given, else the global setting of the same name.
double TARQ_plant_activation_factor(const tarq_sys& system, const tarq_plant& plant, int t, int s, int k);
double TARQ_plant_activation_penalty_cost(const tarq_sys& system, const tarq_plant& plant, int t, int s, int k);

// Every generator delivery column of type k of the plant at (t, s), then
// every pump delivery column.
std::vector<int> TARQ_plant_reserve_delivery_columns(tarq_sys& system, const tarq_plant& plant, int t, int s, int k);

// The activation rows of type k at (t, s) for every reservoir of `table`,
// over the steps from t within the activation time T (hours), the reserves
// activated by the factor a. `low_side` 1 makes lower-limit rows for an up
// type and upper-limit rows for a down type; 0 the reverse.
void TARQ_plant_activation_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int k, int low_side,
                                double T, double a, const ActivationTable& table);
