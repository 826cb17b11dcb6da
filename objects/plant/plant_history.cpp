// History statistics of a plant before the horizon.
#include "objects/plant/plant_history.h"

#include <memory>

#include "core/values/time_series.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

using PlantSeries = std::unique_ptr<TimeSeries> tarq_plant::*;
using GeneratorSeries = std::unique_ptr<TimeSeries> tarq_generator::*;
using Statistic = double (TimeSeries::*)(double, double) const;

// Member pointers choose the series and the statistic, so the four functions below share one rule.
// Summing per generator is exact for averages over the same interval, but only an outer bound for
// extremes: two units that peak at 10 and 20 in different hours give a largest value of 30, though
// the plant never reached it.
HistoryValue history(const tarq_plant& plant, PlantSeries own, GeneratorSeries units, Statistic statistic, double from,
                     double to) {
  // The plant's own series wins outright, and the generators are then not read. It counts as found
  // whatever the statistic returns for the interval.
  if (const TimeSeries* series = (plant.*own).get()) return {true, (series->*statistic)(from, to)};
  HistoryValue sum;
  for (const tarq_generator* generator : plant.generators) {
    // Units without a series are passed over. One series is enough to set found; with none the
    // result stays not found, with value 0.
    if (const TimeSeries* series = (generator->*units).get()) {
      sum.found = true;
      sum.value += (series->*statistic)(from, to);
    }
  }
  return sum;
}

}  // namespace

HistoryValue TARQ_plant_historical_production_average(const tarq_plant& plant, double from, double to) {
  return history(plant, &tarq_plant::historical_production, &tarq_generator::historical_production,
                 &TimeSeries::history_average, from, to);
}
HistoryValue TARQ_plant_historical_discharge_average(const tarq_plant& plant, double from, double to) {
  return history(plant, &tarq_plant::historical_discharge, &tarq_generator::historical_discharge,
                 &TimeSeries::history_average, from, to);
}
HistoryValue TARQ_plant_historical_discharge_max(const tarq_plant& plant, double from, double to) {
  return history(plant, &tarq_plant::historical_discharge, &tarq_generator::historical_discharge,
                 &TimeSeries::history_max, from, to);
}
HistoryValue TARQ_plant_historical_discharge_min(const tarq_plant& plant, double from, double to) {
  return history(plant, &tarq_plant::historical_discharge, &tarq_generator::historical_discharge,
                 &TimeSeries::history_min, from, to);
}
