// The plant's rolling and period discharge ramping rows, on its generators'
// discharge columns and its window columns.
#include "objects/plant/plant_window_ramping.h"

#include <memory>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_discharge_windows.h"
#include "objects/plant/plant_history.h"
#include "objects/ramping/window_ramping.h"
#include "records/plant/plant.h"

namespace {

using Curves = std::unique_ptr<XYT> tarq_plant::*;
using Offsets = std::unique_ptr<SY> tarq_plant::*;
using History = HistoryValue (*)(const tarq_plant&, double, double);
using MakeWindows = void (*)(tarq_sys*, const tarq_plant*, int, int, int);
using MakeColumns = void (*)(tarq_sys*, const tarq_plant*, int, int, int);

// An average window has one value, so the same column fills both window places; kRollingLimit puts
// the window's lowest and highest there instead.
constexpr RollingRampFamily kRollingAverage{lp_row::kPlantAverageRollingDischargeRamping,
                                            lp_col::kPlantAverageRollingDischargePenalty,
                                            lp_col::kPlantAverageRollingDischarge, lp_col::kPlantAverageRollingDischarge};
constexpr RollingRampFamily kRollingLimit{lp_row::kPlantLimitRollingDischargeRamping,
                                          lp_col::kPlantLimitRollingDischargePenalty,
                                          lp_col::kPlantMinRollingDischarge, lp_col::kPlantMaxRollingDischarge};
// The single average column stands in all five places that kPeriodLimit divides between the lowest
// and the highest discharge of a period.
constexpr PeriodRampFamily kPeriodAverage{lp_row::kPlantAveragePeriodDischargeRamping,
                                          lp_col::kPlantAveragePeriodDischargePenalty,
                                          lp_col::kPlantAveragePeriodDischarge,
                                          lp_col::kPlantAveragePeriodDischarge,
                                          lp_col::kPlantAveragePeriodDischarge,
                                          lp_col::kPlantAveragePeriodDischarge,
                                          lp_col::kPlantAveragePeriodDischarge,
                                          true};
constexpr PeriodRampFamily kPeriodLimit{lp_row::kPlantLimitPeriodDischargeRamping,
                                        lp_col::kPlantLimitPeriodDischargePenalty,
                                        lp_col::kPlantMinPeriodDischarge,
                                        lp_col::kPlantMaxPeriodDischarge,
                                        lp_col::kPlantMinPeriodDischarge,
                                        lp_col::kPlantMinPeriodDischarge,
                                        lp_col::kPlantMaxPeriodDischarge,
                                        false};

// What sets one ramping direction of a period family apart. The member pointers are applied to a
// plant in period_input, so one constant serves every plant. Curves, offsets, direction and
// history statistic must belong to the same direction, since nothing checks them against each
// other.
struct PeriodSide {
  Curves curves;
  Offsets offsets;
  int direction;
  History before;  // the statistic of the history that stands for the period before period 0
  // Makes the period columns for a given length and offset; both directions of a family share the
  // same function.
  MakeColumns make;
};

constexpr PeriodSide kAverageUp{&tarq_plant::average_discharge_period_ramping_up,
                                &tarq_plant::average_discharge_period_ramping_up_offset, kLpUp,
                                TARQ_plant_historical_discharge_average, TARQ_plant_period_discharge_average_rows};
constexpr PeriodSide kAverageDown{&tarq_plant::average_discharge_period_ramping_down,
                                  &tarq_plant::average_discharge_period_ramping_down_offset, kLpDown,
                                  TARQ_plant_historical_discharge_average, TARQ_plant_period_discharge_average_rows};
// A rise is measured from the lowest earlier discharge and a fall from the highest. A history that
// runs between 20 and 50 m3/s therefore gives 20 here and 50 for kLimitDown.
constexpr PeriodSide kLimitUp{&tarq_plant::limit_discharge_period_ramping_up,
                              &tarq_plant::limit_discharge_period_ramping_up_offset, kLpUp,
                              TARQ_plant_historical_discharge_min, TARQ_plant_period_discharge_limit_rows};
constexpr PeriodSide kLimitDown{&tarq_plant::limit_discharge_period_ramping_down,
                                &tarq_plant::limit_discharge_period_ramping_down_offset, kLpDown,
                                TARQ_plant_historical_discharge_max, TARQ_plant_period_discharge_limit_rows};

// The object key for the plant's columns and rows. It has to equal the key under which the
// generators' discharge columns were built, or the query in rolling_rows finds none of them.
int plant_index(const tarq_plant& plant) { return plant.record != nullptr ? plant.record->index : plant.plant_number; }

double default_cost(const tarq_sys& system) {
  return system.settings != nullptr ? system.settings->plant_discharge_ramp_penalty_cost : 0.0;
}

// Collects the inputs of one step and hands them to the shared rolling-row code. The family and
// the window maker must match, because the maker has to create the columns that the family names.
void rolling_rows(tarq_sys* system, const tarq_plant& plant, const RollingRampFamily& family, Curves up, Curves down,
                  int t, int s, MakeWindows make) {
  LpBuilder lp(*system);
  RollingRampInput input;
  // The input borrows the curves, which the plant still owns; a curve that is not set arrives as
  // null.
  input.up = (plant.*up).get();
  input.down = (plant.*down).get();
  input.penalty_cost = plant.discharge_rolling_ramping_penalty_cost.get();
  input.default_cost = default_cost(*system);
  // Ties the penalty cost to this step; the period rows leave it unset because their cost is
  // averaged over the period.
  input.cost_step = t;
  input.object = plant_index(plant);
  // The open last key matches every generator of the plant, so the step's discharge is the sum of
  // these columns. They must exist by now: a generator whose column is added later is left out of
  // the row.
  for (const auto column : lp.query(lp_col::kGeneratorSumDischarge, t, s, input.object, kLpAny)) {
    input.value_columns.push_back(column.number);
  }
  // Capturing by reference is enough here, because the input is used up before this function
  // returns. The window length is supplied by the shared code when it calls back.
  input.make_windows = [&](int length) { make(system, &plant, t, s, length); };
  window_ramping_rolling_rows(*system, family, input, t, s);
}

// Gathers one direction's inputs for both the full set of period rows and the single-row
// functions. The result points into the plant and the system, so both must outlive it.
PeriodRampInput period_input(tarq_sys* system, const tarq_plant& plant, const PeriodSide& side, int s) {
  PeriodRampInput input;
  input.curves = (plant.*side.curves).get();
  input.offsets = (plant.*side.offsets).get();
  input.direction = side.direction;
  input.penalty_cost = plant.discharge_period_ramping_penalty_cost.get();
  input.default_cost = default_cost(*system);
  input.object = plant_index(plant);
  // Copied out so that the callback, which outlives this function, holds no reference to the side
  // or to a local variable.
  const MakeColumns make = side.make;
  input.make_columns = [system, &plant, make, s](int length, int offset) { make(system, &plant, s, length, offset); };
  const History before = side.before;
  // Gives the value that stands for the period before period 0, with times counted from the start
  // and negative before it.
  input.history = [&plant, before](double from, double to) -> std::optional<double> {
    // A span must lie wholly before the start: -60 to 0 is accepted, while -30 to 30 reaches into
    // the planned time and gives no value.
    if (to > 0.0) return std::nullopt;
    const HistoryValue history = before(plant, from, to);
    // Missing history is kept apart from a discharge of 0, which is a real previous value and
    // would hold period 0 to a ramp from standstill.
    if (!history.found) return std::nullopt;
    return history.value;
  };
  return input;
}

}  // namespace

void TARQ_plant_average_rolling_discharge_rows(tarq_sys* system, const tarq_plant* plant, int t, int s) {
  rolling_rows(system, *plant, kRollingAverage, &tarq_plant::average_discharge_rolling_ramping_up,
               &tarq_plant::average_discharge_rolling_ramping_down, t, s, TARQ_plant_rolling_discharge_average_rows);
}

void TARQ_plant_limit_rolling_discharge_rows(tarq_sys* system, const tarq_plant* plant, int t, int s) {
  rolling_rows(system, *plant, kRollingLimit, &tarq_plant::limit_discharge_rolling_ramping_up,
               &tarq_plant::limit_discharge_rolling_ramping_down, t, s, TARQ_plant_rolling_discharge_limit_rows);
}

// Builds the upward rows, then the downward ones. Each direction gets its own input, as its curves
// and offsets differ, while the family and so the average columns are shared.
void TARQ_plant_average_period_discharge_rows(tarq_sys* system, const tarq_plant* plant, int s) {
  for (const PeriodSide& side : {kAverageUp, kAverageDown}) {
    window_ramping_period_rows(*system, kPeriodAverage, period_input(system, *plant, side, s), s);
  }
}

void TARQ_plant_limit_period_discharge_rows(tarq_sys* system, const tarq_plant* plant, int s) {
  // The two directions differ in their history statistic too: the lowest for up, the highest for
  // down.
  for (const PeriodSide& side : {kLimitUp, kLimitDown}) {
    window_ramping_period_rows(*system, kPeriodLimit, period_input(system, *plant, side, s), s);
  }
}

void TARQ_plant_average_period_ramp_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                        int L, int offset, int direction) {
  // Any direction other than kLpUp is taken as down.
  const PeriodSide& side = direction == kLpUp ? kAverageUp : kAverageDown;
  window_ramping_period_row(*system, kPeriodAverage, period_input(system, *plant, side, s), j, m, i, s, L, offset);
}

// The input is gathered afresh on each call, so the row follows the plant's present curves,
// offsets and costs.
void TARQ_plant_limit_period_ramp_up_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                         int L, int offset) {
  window_ramping_period_row(*system, kPeriodLimit, period_input(system, *plant, kLimitUp, s), j, m, i, s, L, offset);
}

void TARQ_plant_limit_period_ramp_down_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                           int L, int offset) {
  window_ramping_period_row(*system, kPeriodLimit, period_input(system, *plant, kLimitDown, s), j, m, i, s, L, offset);
}
