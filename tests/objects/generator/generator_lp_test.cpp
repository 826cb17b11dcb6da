// One generator in the full description: its columns and rows on the final
// PQ curve (scheduled units, curve shapes, commitment, starts and costs,
// strict uploading) and its links to water, busbar and costs. The unit's
// curve is given as its original curve; the plant has a second generator so
// that the unit's work values come from its limits at the head.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/generator/generator_lp.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

class GeneratorLp : public UnitTest {
 protected:
  GeneratorLp() : second_("G2") {
    add_turbine_curve(100, {10, 20, 30}, {80, 90, 85});
    plant_.gross_head = series({100, 100, 100});
    second_.gen_number = 2;
    second_.plant = &plant_;
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    file_plant();
    tarq_global_settings& settings = *sys_->settings;
    settings.plant_code = 0;
    settings.universal_mip = 0;
    settings.linear_startup = 0;
    settings.universal_strict_pq_uploading = 0;
    settings.build_pq_curve_eff_order = 0;
    settings.build_original_pq_curves_by_discharge_limits = 0;
    settings.pq_upper_convex_flag = 1;
    fresh_program();
  }

  void fresh_program() { tarq_test::fresh_program(*sys_); }

  // Production of the test turbine at discharge q and head 100 m.
  double p(double q) const { return q * g() * 100 * (q <= 20 ? 0.8 + 0.01 * (q - 10) : 0.9 - 0.005 * (q - 20)); }
  XY unit_curve() const { return XY(Points{{10, p(10)}, {20, p(20)}, {30, p(30)}}, 108, 104); }

  int build(int t, const XY& original) {
    return pq_build_generator_from_curve(*sys_, record_, 0, t, 0, nullptr, PlantWaterLinks{}, work_, original);
  }
  int build(int t) { return build(t, unit_curve()); }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  template <typename Kind>
  int column(Kind kind, int t) const {
    return lp().find(kind, t, 0, 0, 0);
  }
  template <typename Kind>
  int row(Kind kind, int t) const {
    return lp().find(kind, t, 0, 0, 0);
  }
  int segments(int t) const { return lp().query(lp_col::kGeneratorDischargeSegment, t, 0, 0, 0, kLpAny).count(); }
  char type_of(int column) const { return sys_->lp_matrix->column_types[static_cast<std::size_t>(column)]; }
  double coefficient(int row, int column) const { return lp().find_element(row, column); }
  int elements_in_row(int row) const {
    int n = 0;
    for (int c = 0; c < sys_->lp_matrix->columns; ++c) n += lp().find_element_id(row, c) >= 0 ? 1 : 0;
    return n;
  }

  tarq_generator second_;
  std::vector<double> work_ = std::vector<double>(2, 0.0);
};

// A generator scheduled at 20 m3/s runs its schedule point: the on-off column
// fixed at 1, every segment full, the production fixed at the top of its
// final curve, and no limit, "P-Q relation" or committed rows.
TEST_F(GeneratorLp, ScheduledGeneratorRunsItsSchedulePoint) {
  sys_->settings->universal_mip = 1;
  generator_.startcost_const = 100;  // the start row uses the on-off column
  generator_.discharge_schedule = series({20, 20, 20});
  const int balance = lp().add(lp_row::kBusbarPowerBalance, 1, 0, 0);
  ASSERT_EQ(build(1, XY(Points{{20, p(20)}}, 108, 104)), 1);
  const int on = column(lp_col::kGenOnOff, 1);
  ASSERT_GE(on, 0);
  EXPECT_EQ(lp().get_lb(on), 1.0);
  EXPECT_EQ(lp().get_ub(on), 1.0);
  ASSERT_EQ(segments(1), 1);
  const int segment = lp().find(lp_col::kGeneratorDischargeSegment, 1, 0, 0, 0, 0);
  EXPECT_EQ(lp().get_lb(segment), 20.0);
  EXPECT_EQ(lp().get_ub(segment), 20.0);
  const int production = column(lp_col::kGeneratorProduction, 1);
  EXPECT_DOUBLE_EQ(lp().get_lb(production), p(20));
  EXPECT_DOUBLE_EQ(lp().get_ub(production), p(20));
  for (const int absent : {row(lp_row::kPQRelation, 1), row(lp_row::kGeneratorProductionMinimum, 1),
                           row(lp_row::kGeneratorProductionMaximum, 1), row(lp_row::kGeneratorDischargeMinimum, 1),
                           row(lp_row::kGeneratorDischargeMaximum, 1), row(lp_row::kGeneratorCommittedToRun, 1)}) {
    EXPECT_EQ(absent, -1);
  }
  EXPECT_EQ(coefficient(balance, production), 1.0);
  EXPECT_EQ(work_[0], p(20));
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// A free unit follows its final curve: with binary commitment the curve
// starts at (0, b) and the "P-Q relation" row reads production = b on + sum
// of slope x segment; the limit rows hold the head's limits on the on-off
// column.
TEST_F(GeneratorLp, FreeUnitFollowsItsFinalCurveWithCommitment) {
  sys_->settings->universal_mip = 1;
  ASSERT_EQ(build(0), 1);
  const int on = column(lp_col::kGenOnOff, 0);
  EXPECT_EQ(type_of(on), 'B');
  ASSERT_EQ(segments(0), 3);  // (0, b), then the three points
  const double slope = (p(20) - p(10)) / 10;
  const double b = p(10) - slope * 10;
  const int relation = row(lp_row::kPQRelation, 0);
  EXPECT_EQ(coefficient(relation, column(lp_col::kGeneratorProduction, 0)), -1.0);
  EXPECT_DOUBLE_EQ(coefficient(relation, on), b);
  EXPECT_DOUBLE_EQ(coefficient(relation, lp().find(lp_col::kGeneratorDischargeSegment, 0, 0, 0, 0, 0)), slope);
  EXPECT_DOUBLE_EQ(coefficient(relation, lp().find(lp_col::kGeneratorDischargeSegment, 0, 0, 0, 0, 2)),
                   (p(30) - p(20)) / 10);
  EXPECT_DOUBLE_EQ(coefficient(row(lp_row::kGeneratorProductionMinimum, 0), on), -p(10));
  EXPECT_DOUBLE_EQ(coefficient(row(lp_row::kGeneratorProductionMaximum, 0), on), -p(30));
  EXPECT_DOUBLE_EQ(coefficient(row(lp_row::kGeneratorDischargeMinimum, 0), on), -10.0);
  EXPECT_DOUBLE_EQ(coefficient(row(lp_row::kGeneratorDischargeMaximum, 0), on), -30.0);
  EXPECT_EQ(row(lp_row::kGeneratorCommittedToRun, 0), -1);
  EXPECT_EQ(work_[0], p(30));
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// Without binary commitment the on-off column is continuous in [0, 1] and
// the curve below the best average efficiency (20 m3/s) is the line from
// the origin: two segments.
TEST_F(GeneratorLp, WithoutCommitmentTheOnOffIsContinuous) {
  ASSERT_EQ(build(0), 1);
  const int on = column(lp_col::kGenOnOff, 0);
  EXPECT_EQ(type_of(on), 'C');
  EXPECT_EQ(lp().get_lb(on), 0.0);
  EXPECT_EQ(lp().get_ub(on), 1.0);
  EXPECT_EQ(segments(0), 2);
  EXPECT_GE(row(lp_row::kPQRelation, 0), 0);
}

TEST_F(GeneratorLp, OnePointFinalCurveBuildsNoSegmentAndNoRelation) {
  ASSERT_EQ(build(0, XY(Points{{0, 0}}, 108, 104)), 1);
  EXPECT_EQ(segments(0), 0);
  EXPECT_EQ(row(lp_row::kPQRelation, 0), -1);
  EXPECT_GE(column(lp_col::kGeneratorSumDischarge, 0), 0);
}

// With curves by discharge limits and a minimum production at the curve's
// only point, pmin equals pmax: the production minimum row alone.
TEST_F(GeneratorLp, EqualProductionLimitsBuildNoMaximumRow) {
  sys_->settings->build_original_pq_curves_by_discharge_limits = 1;
  generator_.min_p_constr = series({p(20)});
  ASSERT_EQ(build(0, XY(Points{{20, p(20)}}, 108, 104)), 1);
  EXPECT_GE(row(lp_row::kGeneratorProductionMinimum, 0), 0);
  EXPECT_EQ(row(lp_row::kGeneratorProductionMaximum, 0), -1);
}

// A plant period of two model steps shares one on-off column; the start row
// of the period's second step stays empty and gets no start column.
TEST_F(GeneratorLp, PlantPeriodSharesTheOnOffColumn) {
  sys_->settings->universal_mip = 1;
  generator_.startcost_const = 50;
  auto periods = std::make_unique<TimeResolution>();
  periods->time_unit = 4;
  periods->step_count = 2;
  periods->step_lengths = {2, 1};
  periods->total_length = 3;
  plant_.own_time_resolution = std::move(periods);
  for (int t = 0; t < 3; ++t) ASSERT_EQ(build(t), 1) << t;
  EXPECT_EQ(column(lp_col::kGenOnOff, 1), -1);
  EXPECT_GE(column(lp_col::kGenOnOff, 2), 0);
  const int inside = row(lp_row::kGeneratorStartup, 1);
  ASSERT_GE(inside, 0);
  EXPECT_EQ(elements_in_row(inside), 0);
  EXPECT_EQ(column(lp_col::kGenStartup, 1), -1);
  const int start = row(lp_row::kGeneratorStartup, 2);
  EXPECT_EQ(coefficient(start, column(lp_col::kGenOnOff, 0)), 1.0);
  EXPECT_EQ(coefficient(start, column(lp_col::kGenOnOff, 2)), -1.0);
  EXPECT_EQ(lp().get_cost(column(lp_col::kGenStartup, 2)), 50.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// At the first step a unit whose production history ends at 0 may start,
// whatever "initial_state" says; without history "initial_state" 1 means it
// ran, so it gets no start row but a stop row that charges the stop.
TEST_F(GeneratorLp, FirstStepStartFollowsTheProductionHistory) {
  sys_->settings->universal_mip = 1;
  generator_.startcost_const = 50;
  generator_.stopcost_const = 20;
  generator_.initial_state = 1;
  generator_.historical_production = series({0});
  generator_.historical_production->set_history({-2, -1}, {30.0, 0.0});
  ASSERT_EQ(build(0), 1);
  EXPECT_GE(row(lp_row::kGeneratorStartup, 0), 0);

  fresh_program();
  generator_.historical_production.reset();
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(row(lp_row::kGeneratorStartup, 0), -1);
  const int stop = row(lp_row::kGeneratorStop, 0);
  ASSERT_GE(stop, 0);
  EXPECT_EQ(lp().get_rhs(stop), 1.0);
  EXPECT_EQ(coefficient(stop, column(lp_col::kGenOnOff, 0)), 1.0);
  EXPECT_EQ(lp().get_cost(column(lp_col::kGenStop, 0)), 20.0);
}

// The start and the stop of the first step read one state before the
// horizon: the last history value before the start when there is one, else
// "initial_state" (1 running, 0 off, -1 not known). A unit that was off may
// start there (start row) and one that ran pays its stop when it is off
// (stop + on >= 1); one whose state is not known pays neither. A history
// that contradicts "initial_state" wins for both rows alike.
TEST_F(GeneratorLp, FirstStepStartAndStopReadOneStateBeforeTheHorizon) {
  struct Case {
    const char* what;
    std::vector<double> history;  // values at -2 and -1 minutes; none: no history values
    bool series_without_history;  // a history series all the same
    int initial_state;
    bool start_row;
    bool stop_row;
  };
  const Case cases[] = {
      {"history off, initial_state 1", {30.0, 0.0}, false, 1, true, false},
      {"history running, initial_state 0", {0.0, 30.0}, false, 0, false, true},
      {"history off, initial_state 0", {30.0, 0.0}, false, 0, true, false},
      {"history running, initial_state 1", {0.0, 30.0}, false, 1, false, true},
      {"no history, initial_state 1", {}, false, 1, false, true},
      {"no history, initial_state 0", {}, false, 0, true, false},
      {"no history, initial_state -1", {}, false, -1, false, false},
      {"a series without values before the start, initial_state 1", {}, true, 1, false, true},
  };
  sys_->settings->universal_mip = 1;
  generator_.startcost_const = 50;
  generator_.stopcost_const = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_program();
    generator_.initial_state = c.initial_state;
    generator_.historical_production.reset();
    if (!c.history.empty() || c.series_without_history) generator_.historical_production = series({0});
    if (!c.history.empty()) generator_.historical_production->set_history({-2, -1}, c.history);
    ASSERT_EQ(build(0), 1);
    EXPECT_EQ(row(lp_row::kGeneratorStartup, 0) >= 0, c.start_row);
    const int stop = row(lp_row::kGeneratorStop, 0);
    ASSERT_EQ(stop >= 0, c.stop_row);
    if (stop < 0) continue;
    EXPECT_EQ(lp().get_rhs(stop), 1.0);
    EXPECT_EQ(coefficient(stop, column(lp_col::kGenOnOff, 0)), 1.0);
    EXPECT_EQ(lp().get_cost(column(lp_col::kGenStop, 0)), 20.0);
  }
  generator_.historical_production.reset();
}

// Segment costs: 0.001 + t 1e-4 / (N - 1) + 0.001 x order place + the
// discharge fee per m3/s, rising 0.001 per segment.
TEST_F(GeneratorLp, SegmentCostsRiseByStepOrderAndSegment) {
  plant_.discharge_fee = series({0.5, 0.5, 0.5});
  plant_.discharge_fee->y_unit = 141;
  ASSERT_EQ(build(2), 1);
  const double base = 0.001 + 2 * 1e-4 / 2 + 0.5;
  EXPECT_NEAR(lp().get_cost(lp().find(lp_col::kGeneratorDischargeSegment, 2, 0, 0, 0, 0)), base, 1e-12);
  EXPECT_NEAR(lp().get_cost(lp().find(lp_col::kGeneratorDischargeSegment, 2, 0, 0, 0, 1)), base + 0.001, 1e-12);

  // In the efficiency order the unit's place counts; the last place gets no
  // adjust column, an earlier one gets one fixed at 0.
  fresh_program();
  sys_->settings->build_pq_curve_eff_order = 1;
  generator_.loading_rank = 1;
  ASSERT_EQ(build(2), 1);
  EXPECT_NEAR(lp().get_cost(lp().find(lp_col::kGeneratorDischargeSegment, 2, 0, 0, 0, 0)), base + 0.001, 1e-12);
  EXPECT_EQ(column(lp_col::kGeneratorAdjustProduction, 2), -1);
  fresh_program();
  generator_.loading_rank = 0;
  ASSERT_EQ(build(2), 1);
  const int adjust = column(lp_col::kGeneratorAdjustProduction, 2);
  ASSERT_GE(adjust, 0);
  EXPECT_EQ(lp().get_ub(adjust), 0.0);
  EXPECT_EQ(coefficient(row(lp_row::kPQRelation, 2), adjust), -1.0);
}

// Limit conflicts with curves by discharge limits skip the unit every time
// and print once per system object.
TEST_F(GeneratorLp, ProductionLimitConflictsPrintOncePerSystem) {
  sys_->settings->build_original_pq_curves_by_discharge_limits = 1;
  // The limits cover both steps built.
  generator_.min_p_constr = series({1000, 1000});
  EXPECT_EQ(build(0), 0);
  EXPECT_EQ(build(1), 0);
  generator_.min_p_constr.reset();
  generator_.max_p_constr = series({0.5, 0.5});
  const double highest = TARQ_generator_max_production_at_head(&generator_, sys_.get(), 0, 0, false, 100);
  EXPECT_EQ(build(0), 0);
  EXPECT_EQ(build(1), 0);
  const std::string text = messages();
  EXPECT_EQ(occurrences(text, "In PQ building, the minimum production limit of Plant P1 Unit 1 is 1000.000000 MW, "
                              "larger than the maximum limit determined by turbine efficiency curves and "
                              "head-dependent maximum discharge limit (if any) " +
                                  std::to_string(p(30)) + " MW."),
            1)
      << text;
  EXPECT_EQ(occurrences(text, "In PQ building, the maximum production limit of Plant P1 Unit 1 is " +
                                  std::to_string(highest) +
                                  " MW, smaller than the minimum limit determined by turbine efficiency curves and "
                              "head-dependent minimum discharge limit (if any) " +
                                  std::to_string(p(10)) + " MW."),
            1)
      << text;
  EXPECT_EQ(segments(0), 0);
}

// A generator alone in its plant takes its PQ points at the step's head and
// its work values from its own operating points, which lose the main
// tunnel's head at their flow: at 30 m3/s a loss factor of 0.01 leaves it
// 91 m of the 100 m gross head. The minimum point runs at 10 m3/s (1 m).
TEST_F(GeneratorLp, LoneGeneratorWorksAtItsOwnOperatingPoints) {
  plant_.generators = {&generator_};
  plant_.num_gen = 1;
  plant_.main_loss = {0.01};
  generator_.p_max = 100.0;
  sys_->settings->universal_mip = 1;
  ASSERT_EQ(pq_build_generator(*sys_, record_, 0, 0, 0, nullptr, PlantWaterLinks{}, work_), 1);
  const auto production = [&](double head, double q) {
    return TARQ_generator_production_from_discharge(&generator_, sys_.get(), head, q);
  };
  EXPECT_NEAR(generator_.max_production_work.get(0, 0), production(91, 30), 1e-6);
  EXPECT_NEAR(generator_.min_production_work.get(0, 0), production(99, 10), 1e-6);
  EXPECT_GE(segments(0), 2);
  EXPECT_EQ(lp_check_program(*sys_), "");
  plant_.generators = {&generator_, &second_};
  plant_.num_gen = 2;
}

// A curve that ends below the head's largest discharge (30 m3/s at 100 m)
// moves its last point out along its last segment, but no further than the
// unit's largest production: beyond it the segment would carry water the
// production row forbids the unit to turn into power, and the program would
// pass flood water through the turbine (filling its segments out of order)
// rather than spill it. Only a largest production beyond the segment's
// reach at 30 m3/s lets the curve run to the turbine's end.
TEST_F(GeneratorLp, CurveWidensOnlyAsFarAsTheLargestProduction) {
  sys_->settings->universal_mip = 1;
  const XY convex(Points{{10, p(10)}, {20, p(20)}}, 108, 104);
  const double slope = (p(20) - p(10)) / 10;
  struct Case {
    const char* what;
    double p_max;
    double qmax;
    double last_production;
  };
  const Case cases[] = {
      {"the curve ends at the largest production", p(20), 20, p(20)},
      {"the largest production a little beyond the curve", p(20) + 2 * slope, 22, p(20) + 2 * slope},
      {"the largest production beyond the turbine's end", p(20) + 20 * slope, 30, p(20) + 10 * slope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    generator_.p_max = c.p_max;
    const PqUnitLimits limits = pq_unit_limits_at_head(*sys_, record_, generator_, 0, 0, 100, convex, false);
    EXPECT_NEAR(limits.qmax, c.qmax, 1e-9);
    EXPECT_NEAR(limits.pmax, c.p_max, 1e-9);
    EXPECT_NEAR(limits.final_curve->x().back(), c.qmax, 1e-9);
    EXPECT_NEAR(limits.final_curve->y().back(), c.last_production, 1e-9);
  }
}

// p_min above the curve's first point (the turbine runs from 10 m3/s, the
// unit may not make less than halfway to its 20 m3/s point) is the
// production minimum; below it, the curve's start is; beyond the whole
// curve the unit cannot meet it at this head, and the curve's start stands.
TEST_F(GeneratorLp, ProductionMinimumIsPMinAboveTheCurvesStart) {
  sys_->settings->universal_mip = 1;
  const XY convex(Points{{10, p(10)}, {20, p(20)}}, 108, 104);
  const double halfway = 0.5 * (p(10) + p(20));
  struct Case {
    double p_min;
    double pmin;
  };
  for (const Case& c : {Case{halfway, halfway}, Case{0.5 * p(10), 0.5 * p(10)}, Case{p(20) + 1, p(10)}}) {
    SCOPED_TRACE(c.p_min);
    generator_.p_min = c.p_min;
    generator_.p_max = p(20);
    EXPECT_DOUBLE_EQ(pq_unit_limits_at_head(*sys_, record_, generator_, 0, 0, 100, convex, false).pmin, c.pmin);
  }
}

// p_min = p_max = 12 leaves a curve of one point found for 12 MW at a head
// that still settles (15 m3/s, 11.99999 MW): the full description runs the
// unit at 12, its production limits and curve point both there; a point that
// lies within the limit is left alone.
TEST_F(GeneratorLp, OnePointCurveJustBelowItsFixedProductionRunsAtIt) {
  sys_->settings->save_pq_curves = 1;
  generator_.p_min = 12.0;
  generator_.p_max = 12.0;
  for (const double point : {11.99999, 12.0}) {
    SCOPED_TRACE(point);
    fresh_program();
    ASSERT_EQ(build(0, XY(Points{{15, point}}, 108, 104)), 1);
    const int minimum = row(lp_row::kGeneratorProductionMinimum, 0);
    ASSERT_GE(minimum, 0);
    const int on = column(lp_col::kGenOnOff, 0);
    EXPECT_DOUBLE_EQ(on >= 0 ? -coefficient(minimum, on) : lp().get_rhs(minimum), 12.0);
    ASSERT_NE(generator_.convex_pq_curves, nullptr);
    EXPECT_EQ(generator_.convex_pq_curves->find_time_index(0)->y().front(), 12.0);
    EXPECT_EQ(lp_check_program(*sys_), "");
  }
}

// Strict uploading of a curve of two segments: one binary, no "Strict PQ
// segment uploading" row, one row of each other kind.
TEST_F(GeneratorLp, StrictUploadingOfTwoSegments) {
  sys_->settings->universal_strict_pq_uploading = 1;
  ASSERT_EQ(build(0), 1);
  ASSERT_EQ(segments(0), 2);
  EXPECT_EQ(lp().query(lp_col::kGenStrictPqUpload, 0, 0, 0, 0, kLpAny).count(), 1);
  EXPECT_EQ(lp().query(lp_row::kStrictPqSegmentUploading, 0, 0, 0, 0, kLpAny).count(), 0);
  const int binary = lp().find(lp_col::kGenStrictPqUpload, 0, 0, 0, 0, 0);
  EXPECT_EQ(type_of(binary), 'B');
  const int full = lp().find(lp_row::kFullyUploadedPqSegment, 0, 0, 0, 0, 0);
  const int zero = lp().find(lp_row::kForcePqSegmentToZero, 0, 0, 0, 0, 1);
  ASSERT_GE(full, 0);
  ASSERT_GE(zero, 0);
  EXPECT_EQ(lp().query(lp_row::kFullyUploadedPqSegment, 0, 0, 0, 0, kLpAny).count(), 1);
  EXPECT_EQ(lp().query(lp_row::kForcePqSegmentToZero, 0, 0, 0, 0, kLpAny).count(), 1);
  EXPECT_DOUBLE_EQ(coefficient(full, binary), -20.0);  // the first segment is the line to 20 m3/s
  EXPECT_DOUBLE_EQ(coefficient(zero, binary), -10.0);
}

// ---- Links ----

// A cost curve starting at 5 m3/s adds [0, 5] at rate 0 as its last
// interval; a last point above qmax keeps its own discharge.
TEST_F(GeneratorLp, DischargeCostCurveIntervals) {
  generator_.discharge_cost_curve = std::make_unique<XY>(Points{{5, 10}, {40, 20}}, 108, 134);
  ASSERT_EQ(build(0), 1);
  const auto interval = [&](int i) { return lp().find(lp_col::kGeneratorDischargeCostCurveDischarge, 0, 0, 0, 0, i); };
  const auto choice = [&](int i) { return lp().find(lp_col::kGeneratorDischargeCostCurveSegmentAtMax, 0, 0, 0, 0, i); };
  ASSERT_EQ(lp().query(lp_col::kGeneratorDischargeCostCurveDischarge, 0, 0, 0, 0, kLpAny).count(), 3);
  EXPECT_EQ(lp().get_ub(interval(0)), 40.0);
  EXPECT_EQ(lp().get_cost(interval(0)), 10.0);
  EXPECT_EQ(lp().get_ub(interval(1)), 40.0);  // max(40, qmax 30)
  EXPECT_EQ(lp().get_cost(interval(1)), 20.0);
  EXPECT_EQ(lp().get_ub(interval(2)), 5.0);
  EXPECT_EQ(lp().get_cost(interval(2)), 0.0);
  const int lower = lp().find(lp_row::kGeneratorDischargeCostSegment, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(coefficient(lower, choice(1)), 40.0);
  EXPECT_EQ(coefficient(lower, interval(1)), -1.0);
  EXPECT_EQ(lp().find_element_id(lp().find(lp_row::kGeneratorDischargeCostSegment, 0, 0, 0, 0, 2, 0), choice(2)), -1);
  const int sum = row(lp_row::kGeneratorDischargeCostSum, 0);
  EXPECT_EQ(coefficient(sum, column(lp_col::kGeneratorSumDischarge, 0)), -1.0);
  EXPECT_EQ(lp().get_rhs(row(lp_row::kGeneratorDischargeCostExclusive, 0)), 1.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

TEST_F(GeneratorLp, FeedingFeeWinsOverProductionFee) {
  plant_.feeding_fee = series({3, 3, 3});
  plant_.production_fee = series({7, 7, 7});
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(lp().get_cost(column(lp_col::kGeneratorProduction, 0)), 3.0);
  fresh_program();
  plant_.feeding_fee.reset();
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(lp().get_cost(column(lp_col::kGeneratorProduction, 0)), 7.0);
}

// Water leaves the upstream reservoir (+c) and arrives in the outlet's rows
// by the arrival weights (-0.25c, -0.75c); c is 1 m3/s over one hour.
TEST_F(GeneratorLp, WaterLinksCarryOppositeSigns) {
  ObjectRecord* above = TARQ_alloc_object();
  ObjectRecord* below = TARQ_alloc_object();
  above->kind = HKW_RESERVOIR;
  above->index = 0;
  below->kind = HKW_RESERVOIR;
  below->index = 1;
  LpBuilder builder = lp();
  const int storage = builder.add(lp_row::kReservoirStorage, 0, 0, 0);
  const std::vector<int> arrivals{builder.add(lp_row::kReservoirStorage, 0, 0, 1),
                                  builder.add(lp_row::kReservoirStorage, 1, 0, 1)};
  const std::vector<double> weights{0.25, 0.75};
  const int sum = builder.add(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  pq_water_links(builder, PlantWaterLinks{above, below, weights, arrivals}, UnitStep{0, 0, 0, 0});
  const double c = 0.0036;
  EXPECT_NEAR(coefficient(storage, sum), c, 1e-15);
  EXPECT_NEAR(coefficient(arrivals[0], sum), -0.25 * c, 1e-15);
  EXPECT_NEAR(coefficient(arrivals[1], sum), -0.75 * c, 1e-15);
  TARQ_free_object(above);
  TARQ_free_object(below);
}

// The unit's production enters the balance of its busbar index.
TEST_F(GeneratorLp, ProductionEntersTheBusbarBalance) {
  const int balance = lp().add(lp_row::kBusbarPowerBalance, 0, 0, 0);
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(coefficient(balance, column(lp_col::kGeneratorProduction, 0)), 1.0);
}

}  // namespace
