// Minimum up and down times of plants, generators and pumps on hand-made
// on-off columns: the window rows of the worked examples, the status rows
// that tie a plant to its units, the history before the horizon, changing
// step lengths, plant periods and flag series. Where a rule is judged by
// what it allows, every choice of the step's permission columns is tried
// against its rows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/min_up_down_windows.h"
#include "objects/commitment/plant_min_up_down.h"
#include "objects/commitment/unit_min_up_down.h"
#include "records/pump/pump.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

class MinUpDown : public UnitTest {
 protected:
  MinUpDown() : pump_("U1") {
    set_hourly_axis(8);
    file_plant();
    tarq_test::fresh_program(*sys_);
  }

  // An axis of the given step lengths in minutes.
  void set_minute_axis(std::vector<int> lengths) {
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260101000000000";
    axis->time_unit = 3;
    axis->step_count = static_cast<int>(lengths.size());
    axis->step_lengths.assign(lengths.begin(), lengths.end());
    for (const int length : lengths) axis->total_length += length;
    sys_->time_resolution = std::move(axis);
    tarq_test::fresh_program(*sys_);
  }
  void add_pump() {
    pump_.plant = &plant_;
    plant_.pumps.push_back(&pump_);
    plant_.num_pump = 1;
  }
  // The units' on-off columns made by hand at every step.
  std::vector<int> generator_on_off() {
    std::vector<int> columns;
    for (int t = 0; t < lp().step_count(); ++t) columns.push_back(on_off(lp_col::kGenOnOff, t));
    return columns;
  }
  int on_off(LpColumnKind<4> kind, int t) {
    LpBuilder b = lp();
    const int column = b.add(kind, t, 0, 0, 0);
    b.set_bounds(column, 0.0, 1.0);
    b.set_cost(column, 1.0);
    return column;
  }
  static void history(std::unique_ptr<TimeSeries>& slot, std::vector<int> times, std::vector<double> values) {
    slot = series({0});
    slot->set_history(std::move(times), std::move(values));
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  double coefficient(int row, int column) const { return lp().find_element(row, column); }
  int plant_row(int t, int r) const { return lp().find(lp_row::kMinUpDowntime113, t, 0, 0, r); }
  int plant_permission(int t, int d) const { return lp().find(lp_col::kPlantChangeState, t, 0, 0, d); }
  int plant_on(int t) const { return lp().find(lp_col::kPlantOnOff, t, 0, 0); }

  // Whether some choice of the generator's permission columns at t meets
  // its start, stop and window rows at t with the given on-off values.
  bool generator_may(int t, const std::map<int, double>& on_off_values) const {
    const LpBuilder b = lp();
    std::vector<int> rows;
    for (const auto record : b.query(lp_row::kGenTurnOnOffOk, t, 0, 0, 0, kLpAny)) rows.push_back(record.number);
    for (const auto record : b.query(lp_row::kMinUpDowntime145, t, 0, 0, 0, kLpAny)) rows.push_back(record.number);
    const int z = b.find(lp_col::kGenChangeState, t, 0, 0, 0, 0);
    const int w = b.find(lp_col::kGenChangeState, t, 0, 0, 0, 1);
    for (const double zv : {0.0, 1.0}) {
      for (const double wv : {0.0, 1.0}) {
        std::map<int, double> values = on_off_values;
        values[z] = zv;
        values[w] = wv;
        if (all_met(rows, values)) return true;
      }
    }
    return false;
  }
  bool all_met(const std::vector<int>& rows, const std::map<int, double>& values) const {
    const LpBuilder b = lp();
    for (const int row : rows) {
      double sum = 0.0;
      for (int c = 0; c < sys_->lp_matrix->columns; ++c) {
        const auto found = values.find(c);
        sum += b.find_element(row, c) * (found != values.end() ? found->second : 0.0);
      }
      const char sense = sys_->lp_matrix->get_row_sense(row);
      const double rhs = b.get_rhs(row);
      if ((sense == 'L' && sum > rhs + 1e-9) || (sense == 'G' && sum < rhs - 1e-9)) return false;
    }
    return true;
  }

  tarq_pump pump_;
};

// Hourly steps, "min_downtime" 180 at t = 5: z2 + z3 + z4 + y0 >= 1 and
// z2 + z3 + z4 + 6 y0 <= 6.
TEST_F(MinUpDown, PlantDownWindowOfThreeHours) {
  plant_.min_downtime = 180;
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  const int a = plant_row(5, 0);
  const int b = plant_row(5, 1);
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(a), 'G');
  EXPECT_EQ(lp().get_rhs(a), 1.0);
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(b), 'L');
  EXPECT_EQ(lp().get_rhs(b), 6.0);
  EXPECT_EQ(coefficient(a, plant_permission(5, 0)), 1.0);
  EXPECT_EQ(coefficient(b, plant_permission(5, 0)), 6.0);
  for (int t = 0; t < 5; ++t) {
    const double in_window = t >= 2 ? 1.0 : 0.0;
    EXPECT_EQ(coefficient(a, plant_on(t)), in_window) << t;
    EXPECT_EQ(coefficient(b, plant_on(t)), in_window) << t;
  }
  // A start needs the permission: z5 - z4 - y0 <= 0.
  const int start = lp().find(lp_row::kPlantTurnOnOffOk, 5, 0, 0, 0);
  EXPECT_EQ(coefficient(start, plant_on(5)), 1.0);
  EXPECT_EQ(coefficient(start, plant_on(4)), -1.0);
  EXPECT_EQ(coefficient(start, plant_permission(5, 0)), -1.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// Steps of 60, 60, 30 and 30 minutes with "min_uptime" 90: at t = 3 the
// window counts 3 steps of 30 minutes and walks back over steps 2 and 1:
// -z1 - z2 + y1 >= -1 and -z1 - z2 + 5 y1 <= 3.
TEST_F(MinUpDown, PlantUpWindowFollowsChangingStepLengths) {
  set_minute_axis({60, 60, 30, 30});
  plant_.min_uptime = 90;
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  const int c = plant_row(3, 2);
  const int e = plant_row(3, 3);
  EXPECT_EQ(lp().get_rhs(c), -1.0);
  EXPECT_EQ(lp().get_rhs(e), 3.0);
  EXPECT_EQ(coefficient(e, plant_permission(3, 1)), 5.0);
  for (int t = 0; t < 3; ++t) {
    const double in_window = t >= 1 ? -1.0 : 0.0;
    EXPECT_EQ(coefficient(c, plant_on(t)), in_window) << t;
    EXPECT_EQ(coefficient(e, plant_on(t)), in_window) << t;
  }
}

// A plant on for 20 minutes before the start with "min_uptime" 60 cannot
// stop in the first step: y1_0 = 0 (2 y1 <= 1). The history of its units
// stands in for the plant's own.
TEST_F(MinUpDown, PlantRunningTooShortBeforeTheStartCannotStop) {
  plant_.min_uptime = 60;
  history(generator_.historical_production, {-20}, {30.0});
  int on = 0;
  EXPECT_EQ(TARQ_plant_initial_state(plant_, &on), 20.0);
  EXPECT_EQ(on, 1);
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  const int e = plant_row(0, 3);
  EXPECT_EQ(coefficient(e, plant_permission(0, 1)), 2.0);
  EXPECT_EQ(lp().get_rhs(e), 1.0);
  // The stop row compares with the running state before the start.
  const int stop = lp().find(lp_row::kPlantTurnOnOffOk, 0, 0, 0, 1);
  EXPECT_EQ(lp().get_rhs(stop), -1.0);
}

// A plant off over its whole history counts as off for its "min_downtime";
// a change in the history gives the minutes since it.
TEST_F(MinUpDown, PlantInitialStateFromProductionAndConsumption) {
  plant_.min_downtime = 45;
  add_pump();
  history(generator_.historical_production, {-300, -100}, {0.0, 0.0});
  int on = 1;
  EXPECT_EQ(TARQ_plant_initial_state(plant_, &on), 45.0);
  EXPECT_EQ(on, 0);
  history(pump_.historical_consumption, {-200, -30}, {5.0, 0.0});
  EXPECT_EQ(TARQ_plant_initial_state(plant_, &on), 30.0);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(TARQ_plant_history_consumption_at(plant_, 150), 5.0);
  EXPECT_EQ(TARQ_plant_history_consumption_at(plant_, 400), 0.0);
  plant_.historical_production = nullptr;
  on = 7;
  EXPECT_EQ(TARQ_plant_initial_state(MinUpDown::plant_, &on), 30.0);
}

// N z - sum u >= 0 and z - sum u <= 0 over a generator and a pump, whose
// on-off columns become binary.
TEST_F(MinUpDown, StatusRowsTieThePlantToItsUnits) {
  add_pump();
  const int generator = on_off(lp_col::kGenOnOff, 2);
  const int pump = on_off(lp_col::kPumpOnOff, 2);
  const int z = TARQ_plant_status_rows(sys_.get(), &plant_, 0, 2);
  const int any = lp().find(lp_row::kPlantStatusRow, 2, 0, 0, 0);
  const int all = lp().find(lp_row::kPlantStatusRow, 2, 0, 0, 1);
  EXPECT_EQ(coefficient(any, z), 2.0);
  EXPECT_EQ(coefficient(all, z), 1.0);
  for (const int unit : {generator, pump}) {
    EXPECT_EQ(coefficient(any, unit), -1.0);
    EXPECT_EQ(coefficient(all, unit), -1.0);
    EXPECT_EQ(sys_->lp_matrix->column_types[static_cast<std::size_t>(unit)], 'B');
  }
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(any), 'G');
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(all), 'L');
  EXPECT_EQ(sys_->lp_matrix->column_types[static_cast<std::size_t>(z)], 'B');
}

// At the first step the start and stop rows compare with the state before
// the horizon whatever the plant's state: a scheduled plant that ran long
// before the start may simply go on running (z0 - y0 <= 1), where a row read
// against "off" (z0 - y0 <= 0) with y0 = 0 would make the program infeasible.
TEST_F(MinUpDown, ScheduledPlantRunningBeforeTheStartGoesOn) {
  plant_.min_downtime = 60;
  plant_.production_schedule = series({50, 50, 50, 50, 50, 50, 50, 50});
  history(generator_.historical_production, {-600}, {30.0});
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  EXPECT_EQ(lp().get_lb(plant_on(0)), 1.0);
  const int start = lp().find(lp_row::kPlantTurnOnOffOk, 0, 0, 0, 0);
  ASSERT_GE(start, 0);
  EXPECT_EQ(lp().get_rhs(start), 1.0);
  EXPECT_EQ(lp().get_rhs(plant_row(0, 1)), 1.0);  // 2 y0 <= 2 - 1: y0 = 0 at once
}

// Unavailable after a free step: z fixed at 0, with rows; unavailable at the
// first step: no rows. Scheduled: z fixed at 1.
TEST_F(MinUpDown, PlantStateFixesItsOnOff) {
  plant_.min_downtime = 60;
  plant_.maintenance_flag = series({1, 0, 1, 0, 0, 0, 0, 0});
  plant_.production_schedule = series({1e40, 1e40, 1e40, 50, 1e40, 1e40, 1e40, 1e40});
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  EXPECT_EQ(lp().get_ub(plant_on(0)), 0.0);
  EXPECT_EQ(plant_permission(0, 0), -1);
  EXPECT_EQ(lp().get_ub(plant_on(2)), 0.0);
  EXPECT_GE(plant_permission(2, 0), 0);
  EXPECT_GE(plant_row(2, 0), 0);
  EXPECT_EQ(lp().get_lb(plant_on(3)), 1.0);
  EXPECT_GE(plant_row(3, 1), 0);
}

// A negative minimum time is no rule (model testing warns that it is set
// to zero): the plant, generator and pump builders add nothing for it, no
// on-off binary among it, as for a time of 0.
TEST_F(MinUpDown, ANegativeMinimumTimeBuildsWhatZeroBuilds) {
  add_pump();
  generator_on_off();
  const int columns = sys_->lp_matrix->columns;
  const int rows = sys_->lp_matrix->rows;
  plant_.min_uptime = -60;
  plant_.min_downtime = -30;
  generator_.min_uptime = -60;
  generator_.min_downtime = -30;
  pump_.min_uptime = -60;
  pump_.min_downtime = -30;
  TARQ_plant_min_up_down_time_rows(sys_.get(), &plant_, 0);
  TARQ_generator_min_up_down_time_rows(sys_.get(), &generator_, 0);
  TARQ_pump_min_up_down_time_rows(sys_.get(), &pump_, 0);
  EXPECT_EQ(sys_->lp_matrix->columns, columns);
  EXPECT_EQ(sys_->lp_matrix->rows, rows);
  EXPECT_EQ(plant_on(0), -1);
}

// A generator without history: no start or stop row at t = 0, both at t = 1.
TEST_F(MinUpDown, GeneratorWithoutHistoryHasNoFirstStepRows) {
  generator_on_off();
  generator_.min_uptime = 60;
  generator_.min_downtime = 60;
  TARQ_generator_min_up_down_time_rows(sys_.get(), &generator_, 0);
  for (const int d : {0, 1}) {
    EXPECT_EQ(lp().find(lp_row::kGenTurnOnOffOk, 0, 0, 0, 0, d), -1) << d;
    EXPECT_GE(lp().find(lp_row::kGenTurnOnOffOk, 1, 0, 0, 0, d), 0) << d;
  }
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// The counters start at 0 in step 0, so near the start the window reads
// the history. A unit on for 600 minutes with "min_uptime" 120 on hourly
// steps may stop in step 0 and, after running step 0, in step 1.
TEST_F(MinUpDown, LongRunBeforeTheStartAllowsAnEarlyStop) {
  const std::vector<int> x = generator_on_off();
  generator_.min_uptime = 120;
  history(generator_.historical_production, {-900, -600}, {0.0, 40.0});
  TARQ_generator_min_up_down_time_rows(sys_.get(), &generator_, 0);
  EXPECT_TRUE(generator_may(0, {{x[0], 0.0}}));
  EXPECT_TRUE(generator_may(1, {{x[0], 1.0}, {x[1], 0.0}}));
  // A unit started at step 1 ran one hour by step 2: it may not stop there.
  EXPECT_FALSE(generator_may(2, {{x[0], 0.0}, {x[1], 1.0}, {x[2], 0.0}}));
}

// A unit stopped 5 minutes before the start with "min_downtime" 60 may not
// start in step 0, but in step 1.
TEST_F(MinUpDown, RecentStopBeforeTheStartForbidsAnEarlyStart) {
  const std::vector<int> x = generator_on_off();
  generator_.min_downtime = 60;
  history(generator_.historical_production, {-600, -5}, {40.0, 0.0});
  TARQ_generator_min_up_down_time_rows(sys_.get(), &generator_, 0);
  EXPECT_FALSE(generator_may(0, {{x[0], 1.0}}));
  EXPECT_TRUE(generator_may(0, {{x[0], 0.0}}));
  EXPECT_TRUE(generator_may(1, {{x[0], 0.0}, {x[1], 1.0}}));
}

// A flag value of 0 switches the rule off at that step only.
TEST_F(MinUpDown, FlagSwitchesOneStepOff) {
  generator_on_off();
  generator_.min_downtime = 120;
  generator_.min_downtime_flag = series({1, 0, 1, 1, 1, 1, 1, 1});
  TARQ_generator_min_up_down_time_rows(sys_.get(), &generator_, 0);
  EXPECT_EQ(lp().find(lp_col::kGenChangeState, 1, 0, 0, 0, 0), -1);
  EXPECT_GE(lp().find(lp_col::kGenChangeState, 2, 0, 0, 0, 0), 0);
  EXPECT_GE(lp().find(lp_row::kMinUpDowntime145, 2, 0, 0, 0, 0), 0);
}

// A pump with "min_downtime" 120 on hourly steps, without history: at t = 1
// only step 0's on-off column enters the down window.
TEST_F(MinUpDown, PumpDownWindowAtTheSecondStep) {
  add_pump();
  std::vector<int> on;
  for (int t = 0; t < 8; ++t) on.push_back(on_off(lp_col::kPumpOnOff, t));
  pump_.min_downtime = 120;
  TARQ_pump_min_up_down_time_rows(sys_.get(), &pump_, 0);
  const int a = lp().find(lp_row::kMinUpDowntime169, 1, 0, 0, 0, 0);
  const int b = lp().find(lp_row::kMinUpDowntime169, 1, 0, 0, 0, 1);
  const int may_start = lp().find(lp_col::kPumpChangeState, 1, 0, 0, 0, 0);
  EXPECT_EQ(coefficient(a, on[0]), 1.0);
  EXPECT_EQ(coefficient(b, on[0]), 1.0);
  EXPECT_EQ(coefficient(a, on[1]), 0.0);
  EXPECT_EQ(lp().get_rhs(a), 1.0);
  EXPECT_EQ(coefficient(b, may_start), 3.0);  // one step covered plus the window of two
  EXPECT_EQ(lp().get_rhs(b), 3.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// A plant period of two steps shares one on-off column: a window over both
// steps sums it once, and the pump's step inside the period gets no rows.
TEST_F(MinUpDown, PlantPeriodColumnCountsOnce) {
  add_pump();
  auto periods = std::make_unique<TimeResolution>();
  periods->time_unit = 4;
  periods->step_count = 3;
  periods->step_lengths = {2, 1, 5};
  periods->total_length = 8;
  plant_.own_time_resolution = std::move(periods);
  const int first = on_off(lp_col::kPumpOnOff, 0);
  const int second = on_off(lp_col::kPumpOnOff, 2);
  on_off(lp_col::kPumpOnOff, 3);
  pump_.min_downtime = 120;
  TARQ_pump_min_up_down_time_rows(sys_.get(), &pump_, 0);
  EXPECT_EQ(lp().find(lp_col::kPumpChangeState, 1, 0, 0, 0, 0), -1);
  const int at_two = lp().find(lp_row::kMinUpDowntime169, 2, 0, 0, 0, 0);
  EXPECT_EQ(coefficient(at_two, first), 1.0);  // steps 0 and 1, one column
  const int at_three = lp().find(lp_row::kMinUpDowntime169, 3, 0, 0, 0, 0);
  EXPECT_EQ(coefficient(at_three, first), 1.0);
  EXPECT_EQ(coefficient(at_three, second), 1.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

}  // namespace
