// Pumps in the program: the columns and rows of one pump on its final
// curve in both descriptions (single-point and many-point curves, start
// and stop, commitment, the cut by the consumption range), its terms in
// the water and busbar balances, the curve steps of its own, the plant's
// pump schedules and the pump priority order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/plant/plant_lp.h"
#include "objects/plant/plant_schedule_rows.h"
#include "objects/pump/pump_build_lp.h"
#include "objects/pump/pump_pq_curves.h"
#include "objects/pump/pump_priority_order.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

class PumpLp : public ProductionModel {
 protected:
  PumpLp() : plant_(plant("Station")), pump_(pump("Lift")) {
    record_ = plant_.record;
    upper_ = TARQ_reservoir_create(sys, "Upper");
    lower_ = TARQ_reservoir_create(sys, "Lower");
    connect(plant_, pump_);
    pump_.turb_eff_curves = curves({curve(100.0, {5.0, 15.0}, {80.0, 80.0})});
    pump_.p_min = 0.0;
    pump_.p_max = 100.0;
    plant_.gross_head = series({100.0});
    tarq_global_settings& settings = *sys.settings;
    settings.plant_code = 0;
    settings.universal_mip = 0;
    settings.linear_startup = 0;
    settings.pq_lower_convex_flag = 1;
    settings.build_original_pq_curves_by_discharge_limits = 0;
    settings.plant_schedule_penalty_flag = 0;
    tarq_test::fresh_program(sys);
  }

  // A pump whose curve is the single point (10 m3/s, 8 MW).
  void single_point() { pump_.turb_eff_curves = curves({curve(100.0, {10.0}, {80.0})}); }
  static XY single_point_curve() { return XY(Points{{10, 8}}, 108, 104); }
  static XY many_point_curve() { return XY(Points{{5, 3}, {10, 5}, {15, 8}}, 108, 104); }

  int build(int t, const XY& original, const PlantWaterLinks& links = {}) {
    return pq_build_pump_from_curve(sys, record_, 0, t, 0, nullptr, links, consumption_, upflow_, original);
  }
  int build_incremental(int t, const XY& original) {
    return pq_build_pump_incremental_from_curve(sys, record_, 0, t, 0, nullptr, PlantWaterLinks{}, original);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  template <typename Kind>
  int at(Kind kind, int t) {
    return lp().find(kind, t, 0, 0, 0);
  }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
  int elements_in_row(int row) {
    int n = 0;
    for (int c = 0; c < sys.lp_matrix->columns; ++c) n += lp().find_element_id(row, c) >= 0 ? 1 : 0;
    return n;
  }
  char sense(int row) { return sys.lp_matrix->get_row_sense(row); }
  double result(const std::unique_ptr<TimeSeries>& series, int t) { return series->get_value(t, 0); }

  tarq_plant& plant_;
  tarq_pump& pump_;
  ObjectRecord* record_ = nullptr;
  ObjectRecord* upper_ = nullptr;
  ObjectRecord* lower_ = nullptr;
  std::vector<double> consumption_ = std::vector<double>(1, 0.0);
  std::vector<double> upflow_ = std::vector<double>(1, 0.0);
};

// A free single-point pump of 8 MW at 10 m3/s on one-hour steps: one
// segment of 0.036 Mm3 on the line from the origin, every limit row at the
// point scaled by the on-off column, the reserve range [0, 8].
TEST_F(PumpLp, FreeSinglePointPumpFollowsItsPoint) {
  single_point();
  pump_.loading_rank = 2;
  plant_.discharge_fee = series({5.0});
  plant_.discharge_fee->y_unit = 132;  // NOK/MM3
  ASSERT_EQ(build(1, single_point_curve()), 1);
  const int segment = lp().find(lp_col::kPumpDischargeSegment, 1, 0, 0, 0, 0);
  ASSERT_GE(segment, 0);
  EXPECT_EQ(lp().query(lp_col::kPumpDischargeSegment, 1, 0, 0, 0, kLpAny).count(), 1);
  EXPECT_DOUBLE_EQ(lp().get_ub(segment), 0.036);
  EXPECT_EQ(lp().get_lb(segment), 0.0);
  const double steps = kSteps - 1;
  EXPECT_DOUBLE_EQ(lp().get_cost(segment), 0.001 + 1 * 0.0001 / steps + 2 * 0.0001 + 5.0);
  const int production = at(lp_col::kPumpProduction, 1);
  const int on = at(lp_col::kPumpOnOff, 1);
  const int pq = at(lp_row::kPumpPQ, 1);
  EXPECT_EQ(coefficient(pq, production), -1.0);
  EXPECT_NEAR(coefficient(pq, segment), 8 / 0.036, 1e-9);
  EXPECT_EQ(coefficient(pq, on), 0.0);
  struct LimitCase {
    LpRowKind<4> row;
    int column;
    double limit;
    char sense;
  };
  const int sum = at(lp_col::kPumpSumDischarge, 1);
  for (const LimitCase& c : {LimitCase{lp_row::kPumpConsumptionMinimum, production, 8, 'G'},
                             LimitCase{lp_row::kPumpConsumptionMaximum, production, 8, 'L'},
                             LimitCase{lp_row::kPumpDischargeMinimum, sum, 10, 'G'},
                             LimitCase{lp_row::kPumpDischargeMaximum, sum, 10, 'L'}}) {
    const int row = at(c.row, 1);
    ASSERT_GE(row, 0) << c.row.number;
    EXPECT_EQ(sense(row), c.sense) << c.row.number;
    EXPECT_EQ(coefficient(row, c.column), 1.0) << c.row.number;
    EXPECT_DOUBLE_EQ(coefficient(row, on), -c.limit) << c.row.number;
  }
  // The sum in m3/s is the segment's volume over the hour.
  EXPECT_NEAR(coefficient(at(lp_row::kPumpDischargeSum, 1), segment), -1 / 0.0036, 1e-9);
  EXPECT_EQ(result(pump_.min_cons, 1), 0.0);
  EXPECT_EQ(result(pump_.max_cons, 1), 8.0);
  EXPECT_EQ(consumption_[0], 8.0);
  EXPECT_EQ(upflow_[0], 10.0);
  EXPECT_EQ(at(lp_row::kPumpCommittedToRun, 1), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// The upflow leaves the reservoir below (the caller's arrival weights) and
// enters the one above; the consumption is drawn from the busbar.
TEST_F(PumpLp, UpflowRunsFromTheLowerToTheUpperReservoir) {
  single_point();
  const int upper_row = lp().add(lp_row::kReservoirStorage, 0, 0, 0);
  const int lower_rows[] = {lp().add(lp_row::kReservoirStorage, 0, 0, 1), lp().add(lp_row::kReservoirStorage, 1, 0, 1)};
  const int balance = lp().add(lp_row::kBusbarPowerBalance, 0, 0, 0);
  const double weights[] = {0.25, 0.75};
  ASSERT_EQ(build(0, single_point_curve(), PlantWaterLinks{upper_, lower_, weights, lower_rows}), 1);
  const int segment = lp().find(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 0);
  EXPECT_EQ(coefficient(upper_row, segment), -1.0);
  EXPECT_EQ(coefficient(lower_rows[0], segment), 0.25);
  EXPECT_EQ(coefficient(lower_rows[1], segment), 0.75);
  EXPECT_EQ(coefficient(balance, at(lp_col::kPumpProduction, 0)), -1.0);
}

TEST_F(PumpLp, CommittedPumpMustRun) {
  single_point();
  pump_.committed_work = series({1.0});
  ASSERT_EQ(build(0, single_point_curve()), 1);
  const int row = at(lp_row::kPumpCommittedToRun, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(sense(row), 'E');
  EXPECT_EQ(lp().get_rhs(row), 1.0);
  EXPECT_EQ(coefficient(row, at(lp_col::kPumpOnOff, 0)), 1.0);
}

// Start and stop rows by costs and history: a start cost of 0 builds no
// start row unless the plant has ramping steps; "initial_state" 1 gives a
// stop row at t = 0 (the pump pays its stop when it is off) and no start
// row; -1 without history neither.
TEST_F(PumpLp, StartAndStopRowsFollowCostsAndHistory) {
  single_point();
  sys.settings->linear_startup = 1;
  pump_.initial_state = 0;
  ASSERT_EQ(build(1, single_point_curve()), 1);
  EXPECT_EQ(at(lp_row::kPumpStartup, 1), -1);
  plant_.ramping_steps = std::make_unique<XYN>();
  ASSERT_EQ(build(2, single_point_curve()), 1);
  const int start = at(lp_row::kPumpStartup, 2);
  ASSERT_GE(start, 0);
  EXPECT_EQ(coefficient(start, at(lp_col::kPumpOnOff, 1)), 1.0);
  EXPECT_EQ(coefficient(start, at(lp_col::kPumpOnOff, 2)), -1.0);
  EXPECT_EQ(lp().get_ub(at(lp_col::kPumpStartup, 2)), kLpInfinity);
  plant_.ramping_steps.reset();

  pump_.startcost_const = 100;
  pump_.stopcost_const = 50;
  pump_.initial_state = 1;
  ASSERT_EQ(build(0, single_point_curve()), 1);
  EXPECT_EQ(at(lp_row::kPumpStartup, 0), -1);
  const int stop = at(lp_row::kPumpStop, 0);
  ASSERT_GE(stop, 0);
  EXPECT_EQ(coefficient(stop, at(lp_col::kPumpOnOff, 0)), 1.0);
  EXPECT_EQ(lp().get_rhs(stop), 1.0);
  EXPECT_EQ(lp().get_cost(at(lp_col::kPumpStop, 0)), 50.0);

  tarq_test::fresh_program(sys);
  pump_.initial_state = -1;
  ASSERT_EQ(build(0, single_point_curve()), 1);
  EXPECT_EQ(at(lp_row::kPumpStartup, 0), -1);
  EXPECT_EQ(at(lp_row::kPumpStop, 0), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// A pump's consumption history decides its state before the horizon for
// the first step's stop as for its start: a history that ends running
// makes it pay its stop whatever "initial_state" says, one that ends off
// lets it start and charges no stop.
TEST_F(PumpLp, FirstStepStopFollowsTheConsumptionHistoryAsTheStartDoes) {
  single_point();
  sys.settings->linear_startup = 1;
  pump_.startcost_const = 100;
  pump_.stopcost_const = 50;
  const struct {
    double last;  // consumption at -1 minute
    int initial_state;
    bool start_row;
    bool stop_row;
  } cases[] = {{20.0, 0, false, true}, {0.0, 1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial_state);
    tarq_test::fresh_program(sys);
    pump_.initial_state = c.initial_state;
    pump_.historical_consumption = series({0.0});
    pump_.historical_consumption->set_history({-1}, {c.last});
    ASSERT_EQ(build(0, single_point_curve()), 1);
    EXPECT_EQ(at(lp_row::kPumpStartup, 0) >= 0, c.start_row);
    const int stop = at(lp_row::kPumpStop, 0);
    ASSERT_EQ(stop >= 0, c.stop_row);
    if (stop >= 0) {
      EXPECT_EQ(lp().get_rhs(stop), 1.0);
    }
  }
  pump_.historical_consumption.reset();
}

// A pump off at t > 0 charges its stop cost on its on-off column of the
// step before, without binary commitment too.
TEST_F(PumpLp, OffPumpChargesItsStopOnTheStepBefore) {
  single_point();
  pump_.stopcost_const = 500;
  ASSERT_EQ(build(0, single_point_curve()), 1);
  pump_.maintenance_flag = series({0.0, 1.0});
  EXPECT_EQ(build(1, single_point_curve()), 0);
  EXPECT_EQ(lp().get_cost(at(lp_col::kPumpOnOff, 0)), 500.0);
  EXPECT_EQ(at(lp_col::kPumpOnOff, 1), -1);
}

// With curves by the discharge limits a free pump whose "p_min" lies above
// its curve's largest consumption is not built.
TEST_F(PumpLp, CutByConsumptionRangeCanLeaveNoPump) {
  sys.settings->build_original_pq_curves_by_discharge_limits = 1;
  pump_.p_min = 9.0;
  EXPECT_EQ(build(0, many_point_curve()), 0);
  EXPECT_EQ(at(lp_col::kPumpProduction, 0), -1);
  pump_.p_min = 4.0;
  EXPECT_EQ(build(0, many_point_curve()), 1);
}

// The incremental description makes no on-off column; the limit rows hold
// their limits in the right-hand side.
TEST_F(PumpLp, IncrementalPumpHasNoOnOffColumn) {
  sys.settings->plant_code = 2;
  ASSERT_EQ(build_incremental(0, many_point_curve()), 1);
  EXPECT_EQ(at(lp_col::kPumpOnOff, 0), -1);
  EXPECT_EQ(at(lp_row::kPumpStartup, 0), -1);
  const int maximum = at(lp_row::kPumpConsumptionMaximum, 0);
  ASSERT_GE(maximum, 0);
  EXPECT_EQ(lp().get_rhs(maximum), 8.0);
  EXPECT_EQ(elements_in_row(maximum), 1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// The consumption rows hold the pump within p_min and p_max where the curve's
// ends miss them by a little (the ends are the consumption of the upflow
// found for the limits at a head that still settles): the curve runs from 3
// to 8 MW, the limits 3.00005 and 7.99995, in both descriptions. Limits
// beyond the curve leave its ends in the incremental description.
TEST_F(PumpLp, ConsumptionRowsHoldThePumpWithinItsLimits) {
  struct Case {
    double p_min;
    double p_max;
    double lowest;
    double highest;
  };
  const std::vector<Case> cases{{3.00005, 7.99995, 3.00005, 7.99995}, {1.0, 100.0, 3.0, 8.0}, {9.0, 100.0, 3.0, 8.0}};
  sys.settings->plant_code = 2;
  for (const Case& c : cases) {
    pump_.p_min = c.p_min;
    pump_.p_max = c.p_max;
    tarq_test::fresh_program(sys);
    ASSERT_EQ(build_incremental(0, many_point_curve()), 1);
    EXPECT_EQ(lp().get_rhs(at(lp_row::kPumpConsumptionMinimum, 0)), c.lowest) << c.p_min;
    EXPECT_EQ(lp().get_rhs(at(lp_row::kPumpConsumptionMaximum, 0)), c.highest) << c.p_max;
    EXPECT_EQ(result(pump_.min_cons, 0), c.lowest) << c.p_min;
    EXPECT_EQ(result(pump_.max_cons, 0), c.highest) << c.p_max;
    EXPECT_EQ(lp_check_program(sys), "");
  }
  sys.settings->plant_code = 0;
  pump_.p_min = 3.00005;
  pump_.p_max = 7.99995;
  tarq_test::fresh_program(sys);
  ASSERT_EQ(build(0, many_point_curve()), 1);
  const int on = at(lp_col::kPumpOnOff, 0);
  ASSERT_GE(on, 0);
  EXPECT_DOUBLE_EQ(coefficient(at(lp_row::kPumpConsumptionMinimum, 0), on), -3.00005);
  EXPECT_DOUBLE_EQ(coefficient(at(lp_row::kPumpConsumptionMaximum, 0), on), -7.99995);
  EXPECT_EQ(lp_check_program(sys), "");
}

// p_min = p_max = 8 leaves a curve of one point, found for 8 MW at a head
// that still settles: (10 m3/s, 7.99995 MW). The point moves onto the limit
// (8 MW over 0.036 Mm3 in the curve row) in both descriptions, so the pump
// runs at 8, not below it.
TEST_F(PumpLp, OnePointCurveJustBelowItsFixedConsumptionRunsAtIt) {
  pump_.p_min = 8.0;
  pump_.p_max = 8.0;
  struct Case {
    int plant_code;
    double point;
    double consumption;
  };
  for (const Case& c : {Case{2, 7.99995, 8.0}, Case{0, 7.99995, 8.0}}) {
    sys.settings->plant_code = c.plant_code;
    tarq_test::fresh_program(sys);
    ASSERT_EQ(build(0, XY(Points{{10, c.point}}, 108, 104)), 1);
    const int segment = lp().find(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 0);
    const int production = at(lp_col::kPumpProduction, 0);
    ASSERT_GE(segment, 0);
    EXPECT_DOUBLE_EQ(lp().get_ub(segment), 0.036) << c.plant_code;
    EXPECT_DOUBLE_EQ(-coefficient(at(lp_row::kPumpPQ, 0), segment) / coefficient(at(lp_row::kPumpPQ, 0), production),
                     c.consumption / 0.036)
        << c.plant_code << " " << c.point;
    const int minimum = at(lp_row::kPumpConsumptionMinimum, 0);
    ASSERT_GE(minimum, 0);
    const int on = at(lp_col::kPumpOnOff, 0);
    const double limit = on >= 0 ? -coefficient(minimum, on) : lp().get_rhs(minimum);
    EXPECT_DOUBLE_EQ(limit, c.consumption) << c.plant_code << " " << c.point;
    EXPECT_EQ(lp_check_program(sys), "");
  }
}

// A scheduled many-point pump in the incremental description takes its lone
// maximum point as its maximum only when it lies more than 0.001 MW above
// the curve's top.
TEST_F(PumpLp, IncrementalScheduledPumpKeepsItsTopWithinTolerance) {
  sys.settings->plant_code = 2;
  pump_.upflow_schedule = series({10.0});
  tarq_plant& station = plant_;
  const UnitPoint top = TARQ_unit_point(&sys, station, 0, 0, 0, kPointPump, 0.0, kPointMaximum, true, false);
  ASSERT_TRUE(top.known());
  struct Case {
    double below;
    double expected;
  };
  for (const Case& c : {Case{0.0005, top.production - 0.0005}, Case{0.002, top.production}}) {
    tarq_test::fresh_program(sys);
    const XY curve(Points{{5, 3}, {top.discharge, top.production - c.below}}, 108, 104);
    ASSERT_EQ(build_incremental(0, curve), 1);
    EXPECT_DOUBLE_EQ(result(pump_.max_cons, 0), c.expected) << c.below;
    EXPECT_EQ(at(lp_row::kPumpConsumptionMaximum, 0), -1);
  }
}

// The curve steps of pumps: the final curve starts at the origin without
// binary commitment (up to the least consumption per upflow) and with the
// first segment extended back with it; a curve from upflow 0 is kept; the
// cut to p_min reads the upflow off the curve and drops close points.
TEST_F(PumpLp, FinalAndCutCurves) {
  const auto points = [](const XY& c) {
    Points p;
    for (int i = 0; i < c.point_count(); ++i) p.emplace_back(c.x()[i], c.y()[i]);
    return p;
  };
  EXPECT_EQ(points(*TARQ_pump_final_pq_curve(sys, plant_, 0, 0, many_point_curve())), (Points{{0, 0}, {10, 5}, {15, 8}}));
  sys.settings->universal_mip = 1;
  EXPECT_EQ(points(*TARQ_pump_final_pq_curve(sys, plant_, 0, 0, many_point_curve())),
            (Points{{0, 1}, {5, 3}, {10, 5}, {15, 8}}));
  EXPECT_EQ(points(*TARQ_pump_final_pq_curve(sys, plant_, 0, 0, single_point_curve())), (Points{{0, 0}, {10, 8}}));
  const XY from_zero(Points{{0, 1}, {4, 2}}, 108, 104);
  EXPECT_EQ(points(*TARQ_pump_final_pq_curve(sys, plant_, 0, 0, from_zero)), (Points{{0, 1}, {4, 2}}));

  pump_.p_min = 4.0;
  pump_.p_max = 100.0;
  EXPECT_EQ(points(*TARQ_pump_cut_pq_curve(pump_, many_point_curve())), (Points{{7.5, 4}, {10, 5}, {15, 8}}));
  pump_.p_min = 4.9996;  // starts 0.0002 m3/s before the point at 10
  EXPECT_EQ(TARQ_pump_cut_pq_curve(pump_, many_point_curve())->point_count(), 2);
  pump_.p_min = 0.0;
  pump_.p_max = 6.5;
  EXPECT_EQ(points(*TARQ_pump_cut_pq_curve(pump_, many_point_curve())), (Points{{5, 3}, {10, 5}, {12.5, 6.5}}));
  pump_.p_max = 2.0;
  EXPECT_EQ(TARQ_pump_cut_pq_curve(pump_, many_point_curve()), nullptr);
  pump_.p_max = 100.0;
  pump_.p_min = 9.0;
  EXPECT_EQ(TARQ_pump_cut_pq_curve(pump_, many_point_curve()), nullptr);
}

// Plant pump schedules: an upflow schedule of 10 m3/s over a one-hour step
// is 0.036 Mm3 over every pump segment; a consumption schedule without the
// penalty flag is a hard equality over the pumps' consumption.
TEST_F(PumpLp, PlantPumpSchedulesAreRowsOverThePumps) {
  ASSERT_EQ(build(0, many_point_curve()), 1);
  plant_.upflow_schedule = series({10.0});
  plant_.consumption_schedule = series({6.0});
  TARQ_plant_pump_schedule_rows(sys, record_, 0, 0, 0);
  const int upflow = lp().find(lp_row::kPlantUpflowSchedule, 0, 0, 0);
  ASSERT_GE(upflow, 0);
  EXPECT_EQ(sense(upflow), 'E');
  EXPECT_DOUBLE_EQ(lp().get_rhs(upflow), 0.036);
  const int segments = lp().query(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, kLpAny).count();
  EXPECT_EQ(segments, 2);
  EXPECT_EQ(elements_in_row(upflow), segments);
  const int consumption = lp().find(lp_row::kPlantConsumptionSchedule, 0, 0, 0);
  EXPECT_EQ(lp().get_rhs(consumption), 6.0);
  EXPECT_EQ(coefficient(consumption, at(lp_col::kPumpProduction, 0)), 1.0);
  EXPECT_EQ(elements_in_row(consumption), 1);
  EXPECT_EQ(lp().query(lp_col::kPlantSchedulePenalty, 0, 0, 0, kLpAny, kLpAny).count(), 0);
}

// With the penalty flag: deviations of at most 1000 priced per hour of the
// step for consumption (the plant's price, else the global one) and per
// Mm3 for upflow; on two-hour steps.
TEST_F(PumpLp, PumpScheduleDeviationsArePriced) {
  sys.time_resolution->step_lengths.assign(kSteps, 2);
  sys.settings->plant_schedule_penalty_flag = 1;
  sys.settings->plant_sched_penalty_cost_up = 7.0;
  sys.settings->plant_sched_penalty_cost_down = 9.0;
  plant_.sched_penalty_cost_up = 3.0;
  plant_.upflow_schedule = series({10.0});
  plant_.consumption_schedule = series({6.0});
  ASSERT_EQ(build(0, many_point_curve()), 1);
  TARQ_plant_pump_schedule_rows(sys, record_, 0, 0, 0);
  struct Case {
    int direction;
    int type;
    double cost;
    double coefficient;
    LpRowKind<3> row;
  };
  for (const Case& c : {Case{1, 3, 2 * 3.0, -1, lp_row::kPlantConsumptionSchedule},
                        Case{0, 3, 2 * 9.0, 1, lp_row::kPlantConsumptionSchedule},
                        Case{1, 4, 3.0, -1, lp_row::kPlantUpflowSchedule},
                        Case{0, 4, 9.0, 1, lp_row::kPlantUpflowSchedule}}) {
    const int column = lp().find(lp_col::kPlantSchedulePenalty, 0, 0, 0, c.direction, c.type);
    ASSERT_GE(column, 0) << c.type << c.direction;
    EXPECT_EQ(lp().get_cost(column), c.cost) << c.type << c.direction;
    EXPECT_EQ(lp().get_ub(column), 1000.0);
    EXPECT_EQ(coefficient(lp().find(c.row, 0, 0, 0), column), c.coefficient);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// Pump priority: unavailable pumps take the last places, scheduled pumps
// the first ones, committed pumps follow, free pumps by their best points.
class PumpPriority : public PumpLp {
 protected:
  tarq_pump& another(const std::string& name) {
    tarq_pump& u = pump(name);
    connect(plant_, u);
    u.turb_eff_curves = curves({curve(100.0, {5.0, 15.0}, {80.0, 80.0})});
    u.p_max = 100.0;
    return u;
  }
  std::vector<int> ranks() {
    std::vector<int> r;
    for (const tarq_pump* u : plant_.pumps) r.push_back(u->loading_rank);
    return r;
  }
};

TEST_F(PumpPriority, UnavailablePumpsLastScheduledFirst) {
  pump_.upflow_schedule = series({8.0});
  another("Down").maintenance_flag = series({1.0});
  another("Fixed").consumption_schedule = series({5.0});
  plant_pump_priority_order(sys, plant_, 0, 0, 100.0);
  EXPECT_EQ(ranks(), (std::vector<int>{0, 2, 1}));
}

TEST_F(PumpPriority, CommittedBeforeFreeAndOnePumpFirst) {
  plant_pump_priority_order(sys, plant_, 0, 0, 100.0);
  EXPECT_EQ(ranks(), (std::vector<int>{0}));
  another("Committed").committed_work = series({1.0});
  another("Scheduled").upflow_schedule = series({10.0});
  another("Down").maintenance_flag = series({1.0});
  plant_pump_priority_order(sys, plant_, 0, 0, 100.0);
  EXPECT_EQ(ranks(), (std::vector<int>{2, 1, 0, 3}));
}

// Free pumps of equal consumption per upflow: the wider consumption range
// first.
TEST_F(PumpPriority, EqualRatiosGoToTheWiderRange) {
  tarq_pump& wide = another("Wide");
  wide.turb_eff_curves = curves({curve(100.0, {5.0, 25.0}, {80.0, 80.0})});
  plant_pump_priority_order(sys, plant_, 0, 0, 100.0);
  EXPECT_EQ(ranks(), (std::vector<int>{1, 0}));
}

TEST_F(PumpPriority, UnavailablePlantKeepsThePositions) {
  pump_.loading_rank = 5;
  plant_.maintenance_flag = series({1.0});
  plant_pump_priority_order(sys, plant_, 0, 0, 100.0);
  EXPECT_EQ(pump_.loading_rank, 5);
}

// Fees count the hours of the step in every time unit: a consumption fee
// of 2 per MWh on a one-day step costs 48 per MW; a feeding fee wins and is
// paid back.
TEST_F(PumpLp, FeesCountTheHoursOfADayStep) {
  sys.time_resolution->time_unit = 5;  // days
  single_point();
  plant_.consumption_fee = series({2.0});
  ASSERT_EQ(build(0, single_point_curve()), 1);
  EXPECT_DOUBLE_EQ(lp().get_cost(at(lp_col::kPumpProduction, 0)), 48.0);
  tarq_test::fresh_program(sys);
  plant_.feeding_fee = series({1.0});
  ASSERT_EQ(build(0, single_point_curve()), 1);
  EXPECT_DOUBLE_EQ(lp().get_cost(at(lp_col::kPumpProduction, 0)), -24.0);
}

// The plant builder puts its pumps into the program with the plant's pump
// schedule rows, which the full description leaves out while every pump
// keeps a schedule of its own and the incremental one builds all the same.
TEST_F(PumpLp, PlantBuilderSchedulesItsPumps) {
  sys.time_resolution->basic_interval = 60;
  sys.settings->time_delay_unit = "HOUR";
  sys.settings->build_pq_curve_eff_order = 1;
  for (int t = 0; t < 3; ++t) lp().set_sense(lp().add(lp_row::kBusbarPowerBalance, t, 0, 0), 'E');
  sys.settings->linear_startup = 1;
  pump_.startcost_const = 100;  // the start rows use the on-off columns
  plant_.consumption_schedule = series({6.0});
  TARQ_plant_build_lp(sys, upper_, record_, 0, 0, nullptr);
  EXPECT_GE(at(lp_col::kPumpProduction, 0), 0);
  EXPECT_GE(lp().find(lp_row::kPlantConsumptionSchedule, 0, 0, 0), 0);
  pump_.upflow_schedule = series({10.0});
  TARQ_plant_build_lp(sys, upper_, record_, 1, 0, nullptr);
  EXPECT_GE(at(lp_col::kPumpProduction, 1), 0);
  EXPECT_EQ(lp().find(lp_row::kPlantConsumptionSchedule, 1, 0, 0), -1);
  sys.settings->plant_code = 2;
  TARQ_plant_build_lp(sys, upper_, record_, 2, 0, nullptr);
  EXPECT_GE(lp().find(lp_row::kPlantConsumptionSchedule, 2, 0, 0), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

}  // namespace
