// A plant's production and discharge before the horizon, over an interval
// [from, to] of minutes relative to the optimisation start (both 0 or
// negative): from the plant's own history series when given, else summed
// over its generators that have one.
#pragma once

class tarq_plant;

struct HistoryValue {
  bool found = false;
  double value = 0.0;
};

HistoryValue TARQ_plant_historical_production_average(const tarq_plant& plant, double from, double to);
HistoryValue TARQ_plant_historical_discharge_average(const tarq_plant& plant, double from, double to);
HistoryValue TARQ_plant_historical_discharge_max(const tarq_plant& plant, double from, double to);
HistoryValue TARQ_plant_historical_discharge_min(const tarq_plant& plant, double from, double to);
