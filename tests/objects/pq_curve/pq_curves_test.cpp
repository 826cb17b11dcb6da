// The PQ-curve chain (close points, clip to the discharge limits, hull,
// final curve), the decisions it asks (binary commitment, curves by
// discharge limits, segment counts), the curve store on the units and the
// PQ-curve XML file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xyt.h"
#include "objects/commitment/plant_mip.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// The pairs are discharge and production; 108 and 104 are the unit codes of the two axes, which
// the hull test expects to find again on its result.
XY pq(const Points& points) { return XY(points, 108, 104); }

class PqCurves : public UnitTest {
 protected:
  // The turbine curve has efficiencies 80, 90 and 85 at discharges 10, 20 and 30, which p()
  // repeats as a formula, so the two must change together. A universal_mip of -1 leaves binary
  // commitment to the plant's own series. These are starting values that single tests override.
  PqCurves() {
    add_turbine_curve(100, {10, 20, 30}, {80, 90, 85});
    plant_.gross_head = series({100, 100, 100});
    sys_->settings->plant_code = 0;
    sys_->settings->universal_mip = -1;
    sys_->settings->pq_upper_convex_flag = 1;
    sys_->settings->pq_lower_convex_flag = 1;
  }
  // Production of the test curve at discharge q (the turbine curve at 100 m).
  double p(double q) { return q * g() * 100 * (q <= 20 ? 0.8 + 0.01 * (q - 10) : 0.9 - 0.005 * (q - 20)); }
  // Points sit just where the turbine curve has its own, so a limit between them falls on a
  // straight chord and not on p().
  XY unit_curve() { return pq({{10, p(10)}, {20, p(20)}, {30, p(30)}}); }
  std::unique_ptr<XY> clip(const XY& curve) {
    return pq_clip_to_discharge_limits(sys_.get(), record_, &generator_, 0, 0, curve);
  }
};

TEST_F(PqCurves, PointsCloserThanAThousandthAreDropped) {
  // The second point lies 0.0005 beyond 0 and the fourth 0.0009 beyond 1. The later point of each
  // pair goes although its production is 1 higher, so closeness is judged by discharge alone.
  XY curve = pq({{0, 0}, {0.0005, 1}, {1, 2}, {1.0009, 3}, {2, 4}});
  pq_drop_close_points(curve);
  EXPECT_EQ(curve.points(), (Points{{0, 0}, {1, 2}, {2, 4}}));
}

TEST_F(PqCurves, ClipCutsBothEndsAtTheDischargeLimits) {
  // Both limits fall inside the curve's 10 to 30, so each end point is replaced by a new one at
  // the limit, and the point at 20 between them stays.
  generator_.min_q_constr = series({15});
  generator_.max_q_constr = series({25});
  const auto clipped = clip(unit_curve());
  ASSERT_NE(clipped, nullptr);
  ASSERT_EQ(clipped->point_count(), 3);
  EXPECT_EQ(clipped->x(), (std::vector<double>{15, 20, 25}));
  // In units of 100 x g(), p(10) is 8 and p(20) is 18, so the chord gives 13 at 15 where p(15)
  // would be 12.75. At 25 the chord gives 21.75 against 21.875. The tolerance is tight enough to
  // tell the chord from the formula.
  EXPECT_NEAR(clipped->y()[0], 0.5 * (p(10) + p(20)), 1e-9);  // on the chord
  EXPECT_NEAR(clipped->y()[2], 0.5 * (p(20) + p(30)), 1e-9);
  EXPECT_EQ(messages(), "");
}

TEST_F(PqCurves, ClipWithinAThousandthOfTheFirstProductionLeavesTheLowerEnd) {
  // The limit is 0.0005 above the curve's first discharge of 10. The curve comes back with its
  // three points unchanged, with no new end at 10.0005.
  generator_.min_q_constr = series({10.0005});
  const auto clipped = clip(unit_curve());
  ASSERT_NE(clipped, nullptr);
  EXPECT_EQ(clipped->points(), unit_curve().points());
}

TEST_F(PqCurves, BothLimitsInConflictPrintOnly3531OncePerSystem) {
  // The minimum of 40 lies beyond the curve's last discharge, 30, and the maximum of 5 lies before
  // its first, 10. The minimum is reported first and keeps the other message back; the 30 in its
  // text is the curve's end, not the 5 given here.
  generator_.min_q_constr = series({40});
  generator_.max_q_constr = series({5});
  EXPECT_EQ(clip(unit_curve()), nullptr);
  EXPECT_EQ(clip(unit_curve()), nullptr);
  std::string text = messages();
  EXPECT_EQ(occurrences(text,
                        "In PQ building, the minimum discharge limit of Plant P1 Unit 1 is 40.000000 m3/s, larger than "
                        "the maximum limit determined by turbine efficiency curves and head-dependent maximum "
                        "discharge limit (if any) 30.000000 m3/s.\n"),
            1)
      << text;
  EXPECT_EQ(occurrences(text, "In PQ building, the maximum discharge limit"), 0);
  // With the minimum gone, the maximum of 5 is in conflict alone and gets its message, once over
  // two calls. Being held back earlier did not use up its single print.
  generator_.min_q_constr.reset();
  EXPECT_EQ(clip(unit_curve()), nullptr);
  EXPECT_EQ(clip(unit_curve()), nullptr);
  text = messages();
  EXPECT_EQ(occurrences(text, "In PQ building, the maximum discharge limit of Plant P1 Unit 1 is 5.000000 m3/s"), 1);
  EXPECT_EQ(sys_->run_status, 4);
}

TEST_F(PqCurves, ConvexCurveKeepsTheUpperHull) {
  // The chord from 10 to 20 passes 12.5 at discharge 15, above the point's 10, so that point drops
  // out. The slopes left, 0.9 and then 0.8, fall as an upper hull needs.
  const XY curve = pq({{10, 8}, {15, 10}, {20, 17}, {30, 25}});
  const auto convex = pq_convex_curve(sys_.get(), &curve, kPqGeneratorType);
  ASSERT_NE(convex, nullptr);
  EXPECT_EQ(convex->points(), (Points{{10, 8}, {20, 17}, {30, 25}}));
  EXPECT_EQ(convex->x_unit(), 108);
  EXPECT_EQ(convex->y_unit(), 104);
  EXPECT_EQ(curve.point_count(), 4);  // the input stays
  // The lower flag is still 1 from the fixture, so it is the upper flag that decides for a
  // generator. Null here means that no hull was made, and a caller must be ready for it.
  sys_->settings->pq_upper_convex_flag = 0;
  EXPECT_EQ(pq_convex_curve(sys_.get(), &curve, kPqGeneratorType), nullptr);
  EXPECT_EQ(pq_convex_curve(sys_.get(), &curve, 9), nullptr);
  EXPECT_EQ(pq_convex_curve(sys_.get(), nullptr, kPqGeneratorType), nullptr);
}

// The generator builders' curve: the hull with the switch on, the curve as
// it is with it off (as a pump's), and a curve without points refused by
// name rather than read past its end.
TEST_F(PqCurves, GeneratorCurveIsTheHullOrWithTheSwitchOffTheCurveItself) {
  const XY curve = pq({{10, 8}, {15, 10}, {20, 17}, {30, 25}});
  tarq_plant plant("P1");
  tarq_generator generator("G1");
  // Unlike pq_convex_curve, this call hands back a curve with the switch on or off, so the result
  // is used without a null check.
  EXPECT_EQ(pq_generator_convex_curve(sys_.get(), curve, generator, plant)->points(),
            (Points{{10, 8}, {20, 17}, {30, 25}}));
  sys_->settings->pq_upper_convex_flag = 0;
  EXPECT_EQ(pq_generator_convex_curve(sys_.get(), curve, generator, plant)->points(), curve.points());
  EXPECT_EQ(tarq_test::thrown_text([&] { pq_generator_convex_curve(sys_.get(), XY(), generator, plant); }),
            "Generator G1 of plant P1 has a PQ curve without points to build on");
}

// One row of the table below: the settings, the convex curve put in and the final curve expected.
// The text in tn is shown on a failure, since GoogleTest allows no spaces or colons in the test
// names themselves.
struct FinalCase {
  const char* tn;
  int plant_code;
  int universal_mip;
  Points convex;
  Points expected;
};

class PqFinalCurve : public PqCurves, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(PqFinalCurve, FirstPointAtZeroDischarge) {
  const FinalCase& c = GetParam();
  sys_->settings->plant_code = c.plant_code;
  sys_->settings->universal_mip = c.universal_mip;
  const auto final_curve = pq_final_curve(sys_.get(), record_, 0, 0, pq(c.convex));
  EXPECT_EQ(final_curve->points(), c.expected) << c.tn;
}

// With binary commitment or plant_code 2, the first segment is extended to zero discharge: slope
// (17 - 8) / 10 = 0.9, so 8 - 0.9 x 10 = -1. A single point has no slope and starts from 0.
// Otherwise a line runs from the origin to the point with the best production per discharge, and
// the points before it go: 0.8, 0.85, 0.833 picks discharge 20, while 0.8, 0.85, 0.9 picks the
// last point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PqFinalCurve,
    ::testing::Values(
        FinalCase{"starts at zero", 0, 1, {{0, 0}, {10, 8}}, {{0, 0}, {10, 8}}},
        FinalCase{"binary: negative intercept", 0, 1, {{10, 8}, {20, 17}, {30, 25}},
                  {{0, -1}, {10, 8}, {20, 17}, {30, 25}}},
        FinalCase{"incremental: intercept", 2, -1, {{10, 8}, {20, 17}}, {{0, -1}, {10, 8}, {20, 17}}},
        FinalCase{"binary: one point", 0, 1, {{10, 8}}, {{0, 0}, {10, 8}}},
        FinalCase{"no binary: line to best average", 0, 0, {{10, 8}, {20, 17}, {30, 25}},
                  {{0, 0}, {20, 17}, {30, 25}}},
        FinalCase{"no binary: ratio rising to the end", 0, 0, {{10, 8}, {20, 17}, {30, 27}}, {{0, 0}, {30, 27}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PqCurves, SimpleRecoveryAfterIncorrectUploadingGivesTheLineToTheLastPoint) {
  sys_->settings->simple_pq_recovery = 1;
  // Binary commitment alone would give the intercept of -1 and keep all points. At step 0 the
  // plant's flag puts the recovery line ahead of that; at step 1 the flag is 0 and the usual four
  // points come back.
  sys_->settings->universal_mip = 1;
  plant_.incorrect_pq_uploading = series({1, 0, 0});
  const XY convex = pq({{10, 8}, {20, 17}, {30, 25}});
  EXPECT_EQ(pq_final_curve(sys_.get(), record_, 0, 0, convex)->points(), (Points{{0, 0}, {30, 25}}));
  EXPECT_EQ(pq_final_curve(sys_.get(), record_, 1, 0, convex)->point_count(), 4);
}

TEST_F(PqCurves, BinaryCommitmentDecision) {
  // At -1 the plant's mip_flag decides step by step, and no series means no. The values 0 and 1
  // overrule the series either way: step 1 turns true although its flag is 0. A plant_code of 2
  // comes before all of these.
  sys_->settings->universal_mip = -1;
  EXPECT_FALSE(TARQ_plant_mip_active(sys_.get(), &plant_, 0, 0));
  plant_.mip_flag = series({1, 0, 1});
  EXPECT_TRUE(TARQ_plant_mip_active(sys_.get(), &plant_, 0, 0));
  EXPECT_FALSE(TARQ_plant_mip_active(sys_.get(), &plant_, 1, 0));
  sys_->settings->universal_mip = 0;
  EXPECT_FALSE(TARQ_plant_mip_active(sys_.get(), &plant_, 0, 0));
  sys_->settings->universal_mip = 1;
  EXPECT_TRUE(TARQ_plant_mip_active(sys_.get(), &plant_, 1, 0));
  sys_->settings->plant_code = 2;
  EXPECT_FALSE(TARQ_plant_mip_active(sys_.get(), &plant_, 0, 0));
}

TEST_F(PqCurves, CurvesByDischargeLimitsAndSegmentCounts) {
  EXPECT_FALSE(TARQ_plant_pq_by_discharge_limits(sys_.get(), &plant_, 0, 0));
  plant_.build_original_pq_curves_by_discharge_limits = series({0, 1, 0});
  EXPECT_TRUE(TARQ_plant_pq_by_discharge_limits(sys_.get(), &plant_, 1, 0));
  // Either source is enough: the global setting turns step 0 on although the plant's series has 0
  // there. A plant_code of 2 then turns off even step 1, where both say yes.
  sys_->settings->build_original_pq_curves_by_discharge_limits = 1;
  EXPECT_TRUE(TARQ_plant_pq_by_discharge_limits(sys_.get(), &plant_, 0, 0));
  sys_->settings->plant_code = 2;
  EXPECT_FALSE(TARQ_plant_pq_by_discharge_limits(sys_.get(), &plant_, 1, 0));

  int32_t down = 0;
  int32_t up = 0;
  sys_->settings->n_seg_down = 2;
  sys_->settings->n_seg_up = 4;
  // The plant's own count goes before the setting's 4 and is cut to a whole number, 5.7 to 5. The
  // downward count has no plant series here and falls back to the setting.
  plant_.n_seg_up = series({5.7, 5.7, 5.7});
  TARQ_pq_segment_counts(sys_.get(), &plant_, 0, 0, &down, &up);
  EXPECT_EQ(down, 2);
  EXPECT_EQ(up, 5);
  sys_->settings->plant_code = 0;
  // With plant_code 0 the counts come from the n_mip_seg settings, and the plant's n_seg_up no
  // longer has a say.
  sys_->settings->n_mip_seg_down = 1;
  sys_->settings->n_mip_seg_up = 3;
  TARQ_pq_segment_counts(sys_.get(), &plant_, 0, 0, &down, &up);
  EXPECT_EQ(down, 1);
  EXPECT_EQ(up, 3);
}

TEST_F(PqCurves, StoreKeepsOneCurvePerStepAndStageOnTheUnit) {
  const XY curve = pq({{0, 0}, {10, 8}});
  // The return value is 1 when a curve was stored and 0 when not. The stage name is matched by
  // case, so "original" stores nothing, and neither does the unit type 5 below.
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 1, 7, 0, 0, curve, "original"), 0);
  EXPECT_EQ(generator_.original_pq_curves, nullptr);
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 1, 5, 0, 0, curve, "Original"), 0);
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 1, 7, 0, 0, curve, "Original"), 1);
  // Storing again for the same step and stage replaces the curve: the size stays 1 and the later
  // points are found.
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 1, 7, 0, 0, pq({{0, 0}, {12, 9}}), "Original"), 1);
  ASSERT_NE(generator_.original_pq_curves, nullptr);
  ASSERT_EQ(generator_.original_pq_curves->size(), 1);
  EXPECT_EQ(generator_.original_pq_curves->find_time_index(1)->points(), (Points{{0, 0}, {12, 9}}));
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 2, 7, 0, 0, curve, "Final"), 1);
  EXPECT_EQ(generator_.final_pq_curves->size(), 1);
  EXPECT_EQ(generator_.convex_pq_curves, nullptr);

  tarq_pump pump("U1");
  plant_.pumps.push_back(&pump);
  // Type 10 selects the plant's pumps, where 7 selected its generators, and the unit index counts
  // within that list. With one pump, index 1 is refused by an exception and not by a 0.
  EXPECT_EQ(TARQ_store_pq_curve(sys_.get(), record_, 0, 10, 0, 0, curve, "Convex"), 1);
  EXPECT_EQ(pump.convex_pq_curves->size(), 1);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_store_pq_curve(sys_.get(), record_, 0, 10, 1, 0, curve, "Convex"); }),
            "Plant P1 has no unit with index 1");
}

TEST_F(PqCurves, FileNameFromTheSettingOrTheIteration) {
  sys_->settings->pq_curves_name = "curves";
  EXPECT_EQ(TARQ_pq_curve_file_name(sys_.get()), "curves.xml");
  sys_->settings->pq_curves_name = "curves.xml";
  EXPECT_EQ(TARQ_pq_curve_file_name(sys_.get()), "curves.xml");
  // The check for the ending respects case, so a name in capitals gets a second ending.
  sys_->settings->pq_curves_name = "curves.XML";
  EXPECT_EQ(TARQ_pq_curve_file_name(sys_.get()), "curves.XML.xml");
  // With no name set, the name is built from the mode, where plant_code 2 gives "incr", and from
  // the current iteration, so each iteration writes its own file.
  sys_->settings->pq_curves_name = "";
  sys_->current_iteration = 3;
  EXPECT_EQ(TARQ_pq_curve_file_name(sys_.get()), "pq_curves_full_mode_iter3.xml");
  sys_->settings->plant_code = 2;
  EXPECT_EQ(TARQ_pq_curve_file_name(sys_.get()), "pq_curves_incr_mode_iter3.xml");
}

TEST_F(PqCurves, FileHoldsEscapedNamesSlopesAndEnergyEquivalents) {
  plant_.name = "A&B<C>";
  sys_->settings->pq_curves_name = "pq";
  ASSERT_EQ(TARQ_open_pq_curve_file(sys_.get()), 0);
  std::FILE* file = sys_->pq_curve_file.get();
  ASSERT_NE(file, nullptr);
  TARQ_write_unit_pq_curve(sys_.get(), record_, 1, 7, 0, 0, XY(), file, "Final");  // empty: nothing
  // The second point is so close to the first that its slope is written as 0, not 1 / 0.000005 =
  // 200000. The third has (36 - 1) / (10 - 0.000005) = 3.500002.
  TARQ_write_unit_pq_curve(sys_.get(), record_, 1, 7, 0, 0, pq({{0, 0}, {0.000005, 1}, {10, 36}}), file, "Final");
  EXPECT_EQ(TARQ_close_pq_curve_file(sys_.get()), 0);
  EXPECT_EQ(sys_->pq_curve_file, nullptr);
  EXPECT_EQ(TARQ_close_pq_curve_file(sys_.get()), 0);  // no file: nothing
  // The file is read after closing, when the end tag and any buffered text are in it. Time period
  // and unit number are written from 1, so step 1 shows as 2 and unit 0 as 1. The energy
  // equivalent is P / (3.6 x Q): 36 / 36 = 1 at the last point, and 0 where the discharge is 0.
  EXPECT_EQ(contents("pq.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PQ_curves>\n"
            "<UNIT_PQ_CURVES>\n<Time_period>\n2\n</Time_period>\n<Date>\n2026 1/1 01:00\n</Date>\n"
            "<Plant_name>\nA&amp;B&lt;C&gt;\n</Plant_name>\n<Unit_type>\nGEN\n</Unit_type>\n"
            "<Unit_no>\n1\n</Unit_no>\n<Needle_comb_no>\n1\n</Needle_comb_no>\n"
            "<PQ_curve_type>\nFinal\n</PQ_curve_type>\n"
            "<step_i Q=\"   0.000000\" P=\"   0.000000\" dPdQ=\"   0.000000\" Energy_Equivalent=\"   0.000000\">\n"
            "</step_i>\n"
            "<step_i Q=\"   0.000005\" P=\"   1.000000\" dPdQ=\"   0.000000\" Energy_Equivalent=\"55555.555556\">\n"
            "</step_i>\n"
            "<step_i Q=\"  10.000000\" P=\"  36.000000\" dPdQ=\"   3.500002\" Energy_Equivalent=\"   1.000000\">\n"
            "</step_i>\n"
            "</UNIT_PQ_CURVES>\n\n</PQ_curves>\n");
}

}  // namespace
