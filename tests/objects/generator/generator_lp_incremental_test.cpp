// One generator in the incremental description: the commitment is held, so
// a built unit runs between the ends of its convex PQ curve without on-off,
// start, stop, uploading or adjust columns; a unit whose working commitment
// is 0 is out of the program but keeps its production range at the head.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/generator/generator_lp_incremental.h"
#include "objects/generator/unit_operating_point.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

class GeneratorIncremental : public UnitTest {
 protected:
  GeneratorIncremental() {
    set_hourly_axis(2);
    add_turbine_curve(100, {10, 20, 30}, {80, 90, 85});
    generator_.p_max = 1000.0;
    plant_.gross_head = series({100, 100, 100});
    file_plant();
    tarq_global_settings& settings = *sys_->settings;
    settings.plant_code = 2;
    settings.universal_mip = 1;  // would make binaries in the full description
    settings.universal_strict_pq_uploading = 1;
    settings.build_pq_curve_eff_order = 0;
    settings.pq_upper_convex_flag = 1;
    settings.save_pq_curves = 1;
    settings.n_seg_down = 2;
    settings.n_seg_up = 2;
    tarq_test::fresh_program(*sys_);
  }

  int build(int t) { return pq_build_generator_incremental(*sys_, record_, 0, t, 0, nullptr, PlantWaterLinks{}); }
  LpBuilder lp() const { return LpBuilder(*sys_); }
  int row(LpRowKind<4> kind, int t) const { return lp().find(kind, t, 0, 0, 0); }
  double rhs(LpRowKind<4> kind, int t) const { return lp().get_rhs(row(kind, t)); }
  const XY& convex(int t) const { return *generator_.convex_pq_curves->find_time_index(t); }
  double lone(int t, int kind) {
    return TARQ_unit_point(sys_.get(), plant_, t, 0, 0, kPointGenerator, 0.0, kind, true, false).production;
  }
};

// Two hourly steps: no commitment columns; the "P-Q relation" takes the
// convex curve's first segment extended to zero discharge on its right-hand
// side; the limit rows hold the ends of the convex curve.
TEST_F(GeneratorIncremental, BuiltUnitRunsBetweenTheEndsOfItsCurve) {
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(build(t), 1) << t;
    const XY& curve = convex(t);
    ASSERT_GE(curve.point_count(), 2);
    const double x0 = curve.x().front();
    const double y0 = curve.y().front();
    const double b = y0 - (curve.y()[1] - y0) / (curve.x()[1] - x0) * x0;
    EXPECT_NEAR(rhs(lp_row::kPQRelation, t), -b, 1e-9) << t;
    EXPECT_EQ(rhs(lp_row::kGeneratorDischargeMinimum, t), x0);
    EXPECT_EQ(rhs(lp_row::kGeneratorDischargeMaximum, t), curve.x().back());
    EXPECT_EQ(rhs(lp_row::kGeneratorProductionMinimum, t), y0);
    EXPECT_EQ(rhs(lp_row::kGeneratorProductionMaximum, t), curve.y().back());
    EXPECT_EQ(generator_.min_production_work.get(t, 0), y0);
    EXPECT_EQ(generator_.max_production_work.get(t, 0), curve.y().back());
  }
  const LpBuilder b = lp();
  EXPECT_TRUE(b.query(lp_col::kGeneratorAdjustProduction, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  EXPECT_TRUE(b.query(lp_col::kGenOnOff, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  EXPECT_TRUE(b.query(lp_col::kGenStartup, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  EXPECT_TRUE(b.query(lp_col::kGenStop, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  EXPECT_TRUE(b.query(lp_col::kGenStrictPqUpload, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// With a main tunnel's loss the limit points settle their head only to a
// millimetre, so the curve's ends miss p_min and p_max by a little (here
// its first point makes 11.99999 MW): the production rows hold the unit
// within its limits, never at an end beyond them (at 100 m gross head the
// turbine gives 12 MW at about 16 m3/s and 20 MW at about 23 m3/s, both
// inside its curve).
TEST_F(GeneratorIncremental, ProductionRowsHoldTheUnitWithinItsLimits) {
  plant_.main_loss = {0.01};
  generator_.p_min = 12.0;
  generator_.p_max = 20.0;
  ASSERT_EQ(build(0), 1);
  const XY& curve = convex(0);
  ASSERT_LT(curve.y().front(), 12.0);
  EXPECT_NEAR(curve.y().front(), 12.0, 0.05);
  EXPECT_NEAR(curve.y().back(), 20.0, 0.05);
  EXPECT_EQ(rhs(lp_row::kGeneratorProductionMinimum, 0), 12.0);
  EXPECT_EQ(rhs(lp_row::kGeneratorProductionMaximum, 0), std::min(20.0, curve.y().back()));
  EXPECT_EQ(generator_.min_production_work.get(0, 0), 12.0);
  EXPECT_EQ(generator_.max_production_work.get(0, 0), std::min(20.0, curve.y().back()));
  // Limits beyond the curve's ends leave the ends: the unit cannot reach them.
  generator_.p_min = 1.0;
  generator_.p_max = 1000.0;
  tarq_test::fresh_program(*sys_);
  ASSERT_EQ(build(0), 1);
  EXPECT_EQ(rhs(lp_row::kGeneratorProductionMinimum, 0), convex(0).y().front());
  EXPECT_EQ(rhs(lp_row::kGeneratorProductionMaximum, 0), convex(0).y().back());
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// p_min = p_max = 12 with the main tunnel's loss: the curve comes to one
// point, found for 12 MW at a head that settles to a millimetre, making
// 11.99999 MW. The point moves onto the limit, so the unit runs at 12, not
// below it.
TEST_F(GeneratorIncremental, OnePointCurveJustBelowItsFixedProductionRunsAtIt) {
  plant_.main_loss = {0.01};
  generator_.p_min = 12.0;
  generator_.p_max = 12.0;
  ASSERT_EQ(build(0), 1);
  const XY& curve = convex(0);
  ASSERT_EQ(curve.point_count(), 1);
  EXPECT_EQ(curve.y().front(), 12.0);
  EXPECT_EQ(rhs(lp_row::kGeneratorProductionMinimum, 0), 12.0);
  EXPECT_EQ(generator_.min_production_work.get(0, 0), 12.0);
  EXPECT_EQ(generator_.max_production_work.get(0, 0), 12.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// With one PQ point the convex curve's ends coincide: no production maximum
// row.
TEST_F(GeneratorIncremental, OnePointCurveBuildsNoProductionMaximum) {
  sys_->settings->n_seg_down = 0;
  sys_->settings->n_seg_up = 0;
  ASSERT_EQ(build(0), 1);
  EXPECT_GE(row(lp_row::kGeneratorProductionMinimum, 0), 0);
  EXPECT_EQ(row(lp_row::kGeneratorProductionMaximum, 0), -1);
}

// A scheduled unit runs its schedule: every segment full, the production
// fixed, and no relation or limit rows.
TEST_F(GeneratorIncremental, ScheduledUnitIsFixedWithoutLimitRows) {
  generator_.discharge_schedule = series({20, 20, 20});
  ASSERT_EQ(build(1), 1);
  const LpBuilder b = lp();
  const LpQueryView segments = b.query(lp_col::kGeneratorDischargeSegment, 1, 0, 0, 0, kLpAny);
  ASSERT_GT(segments.count(), 0);
  for (const auto segment : segments) EXPECT_EQ(b.get_lb(segment.number), b.get_ub(segment.number));
  const int production = b.find(lp_col::kGeneratorProduction, 1, 0, 0, 0);
  EXPECT_EQ(b.get_lb(production), b.get_ub(production));
  for (const LpRowKind<4> kind : {lp_row::kPQRelation, lp_row::kGeneratorProductionMinimum,
                                  lp_row::kGeneratorProductionMaximum, lp_row::kGeneratorDischargeMinimum,
                                  lp_row::kGeneratorDischargeMaximum}) {
    EXPECT_EQ(row(kind, 1), -1);
  }
}

// A working commitment of 0 takes the unit out, yet its work values hold
// its production range at the head; maintenance leaves them at 0.
TEST_F(GeneratorIncremental, UncommittedUnitKeepsItsRangeMaintainedOneDoesNot) {
  generator_.committed_work = series({0, 0, 0});
  EXPECT_EQ(build(0), 0);
  EXPECT_EQ(sys_->lp_matrix->columns, 0);
  EXPECT_GT(lone(0, kPointMinimum), 0.0);
  EXPECT_EQ(generator_.min_production_work.get(0, 0), lone(0, kPointMinimum));
  EXPECT_EQ(generator_.max_production_work.get(0, 0), lone(0, kPointMaximum));

  generator_.maintenance_flag = series({1, 1, 1});
  EXPECT_EQ(build(0), 0);
  EXPECT_EQ(generator_.min_production_work.get(0, 0), 0.0);
  EXPECT_EQ(generator_.max_production_work.get(0, 0), 0.0);
}

// A unit in a reserve gets its reserve rows on the ends of its convex curve,
// without commitment column: the up row caps production and delivery at
// the curve's top.
TEST_F(GeneratorIncremental, ReserveRowsOnTheEndsOfTheCurve) {
  generator_.fcr_n_up_schedule = series({5, 5, 5});
  generator_.fcr_n_up_schedule_flag = series({1, 1, 1});
  ASSERT_EQ(build(0), 1);
  const LpBuilder b = lp();
  const int up = b.find(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp);
  ASSERT_GE(up, 0);
  EXPECT_DOUBLE_EQ(b.get_rhs(up), convex(0).y().back());
  EXPECT_EQ(b.find_element(up, b.find(lp_col::kGeneratorProduction, 0, 0, 0, 0)), 1.0);
  EXPECT_EQ(b.find_element(up, b.find(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 0, 0, 0)), 1.0);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

}  // namespace
