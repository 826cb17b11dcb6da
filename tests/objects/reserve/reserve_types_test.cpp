// Reserve types: the name table shared with the LP tuple texts, the name
// parse, the up test outside the table, the family ramping setting and the
// RR_DOWN stop rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_dimension_types.h"
#include "objects/reserve/reserve_rules.h"
#include "records/generator/generator.h"
#include "records/reserve/reserve_type_names.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

TEST(ReserveTypes, NamesLengthsAndTheUnknownName) {
  const std::vector<std::string> names{"FCR_N_UP", "FCR_N_DOWN", "FCR_D_UP", "FCR_D_DOWN",
                                       "FRR_UP",   "FRR_DOWN",   "RR_UP",    "RR_DOWN"};
  // The lengths are written out by hand, not taken from the names above, so a wrong size shows
  // even where the text looks right: "FCR_N_UP" is 8 and "RR_UP" is 5, with no terminator counted.
  const std::vector<std::size_t> lengths{8, 10, 8, 10, 6, 8, 5, 7};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(reserve_type_name(k), names[k]);
    EXPECT_EQ(reserve_type_name(k).size(), lengths[k]);
    // The LP tuple texts read the same table.
    EXPECT_EQ(std::string(lp_reserve_type_name(k)), names[k]);
    // Even codes are the up types and odd codes the down types, so 2 (FCR_D_UP) and 3 (FCR_D_DOWN)
    // form one family. A new type put in the middle of the table would break this pairing.
    EXPECT_EQ(reserve_type_is_up(k), k % 2 == 0);
  }
  // One code just past the table, one negative and one far out: none may index the table, and both
  // lookups must answer with the same 15-character text.
  for (const int outside : {8, -1, 100}) {
    EXPECT_EQ(reserve_type_name(outside), "UNKNOWN_RESERVE");
    EXPECT_EQ(reserve_type_name(outside).size(), 15u);
    EXPECT_STREQ(lp_reserve_type_name(outside), "UNKNOWN_RESERVE");
    // Outside the table the up test says true, even for the odd -1, so its answer does not show
    // that a code is valid. Check the range first.
    EXPECT_TRUE(reserve_type_is_up(outside)) << outside;
  }
}

TEST(ReserveTypes, ParseIgnoresCaseAndNothingElse) {
  struct Case {
    const char* text;
    int type;
    bool up;
  };
  // A failed parse gives type -1 with up false, whereas reserve_type_is_up(-1) is true. The two
  // therefore disagree on unknown names, and type must be looked at before up. Blanks at either
  // end are not trimmed, and a dash does not stand in for an underscore.
  const Case cases[] = {
      {"fcr_d_down", 3, false}, {"FCR_D_DOWN", 3, false}, {"Fcr_D_dOwn", 3, false}, {"rr_up", 6, true},
      {"fcr-d-down", -1, false}, {" FCR_D_DOWN", -1, false}, {"FCR_D_DOWN ", -1, false}, {"", -1, false},
      {"ENERGY", -1, false},
  };
  for (const Case& c : cases) {
    const ReserveTypeParse parsed = reserve_type_from_name(c.text);
    EXPECT_EQ(parsed.type, c.type) << '"' << c.text << '"';
    EXPECT_EQ(parsed.up, c.up) << '"' << c.text << '"';
  }
}

TEST(ReserveTypes, FamilyRampingSettingByType) {
  tarq_sys sys{nullptr};
  sys.settings->fcr_n_ramping_cost = 1.0;
  sys.settings->fcr_d_ramping_cost = 2.0;
  sys.settings->frr_ramping_cost = 3.0;
  sys.settings->rr_ramping_cost = 4.0;
  // Both directions of a family share one setting, so the value for k is the one at k / 2: types 4
  // and 5 both read the 3.0 of frr_ramping_cost. Codes outside the table cost 0.0 and do not
  // throw.
  const double expected[] = {1.0, 1.0, 2.0, 2.0, 3.0, 3.0, 4.0, 4.0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(TARQ_reserve_type_setting(&sys, k), expected[k]) << k;
  EXPECT_EQ(TARQ_reserve_type_setting(&sys, 9), 0.0);
  EXPECT_EQ(TARQ_reserve_type_setting(&sys, -1), 0.0);
}

TEST(ReserveTypes, GeneratorFlagSeriesBeatsTheGlobalStopSetting) {
  tarq_sys sys{nullptr};
  tarq_generator generator("G1");
  // With no flag series on the generator, the global setting decides alone.
  sys.settings->rr_down_stop_mip = 1;
  EXPECT_TRUE(TARQ_generator_rr_down_stop_mip(&sys, &generator, 0, 0));
  // The series is read per step: its 0.0 at step 0 turns the rule off although the global setting
  // is 1.
  generator.rr_down_stop_mip_flag = tarq_test::series_of({0.0, 1.0});
  EXPECT_FALSE(TARQ_generator_rr_down_stop_mip(&sys, &generator, 0, 0));
  EXPECT_TRUE(TARQ_generator_rr_down_stop_mip(&sys, &generator, 1, 0));
  // The opposite direction: the 1.0 at step 1 keeps the rule on with the global setting at 0, so
  // the series replaces the setting and is not combined with it by "and" or "or".
  sys.settings->rr_down_stop_mip = 0;
  EXPECT_TRUE(TARQ_generator_rr_down_stop_mip(&sys, &generator, 1, 0));
}

TEST(ReserveTypes, BinaryLimitsFollowTheSettingAndThePlantInIncrementalRuns) {
  tarq_sys sys{nullptr};
  // The plant pointer is null in each call here, so the answers come from the settings alone. The
  // values 1 and 0 decide directly, without asking for the MIP state.
  sys.settings->binary_reserve_limits = 1;
  EXPECT_TRUE(TARQ_use_binary_reserve_limits(&sys, nullptr, 0, 0));
  sys.settings->binary_reserve_limits = 0;
  EXPECT_FALSE(TARQ_use_binary_reserve_limits(&sys, nullptr, 0, 0));
  // -1 asks the plant's MIP state, which is off in incremental iterations.
  sys.settings->binary_reserve_limits = -1;
  sys.settings->plant_code = 2;
  EXPECT_FALSE(TARQ_use_binary_reserve_limits(&sys, nullptr, 0, 0));
  sys.settings->plant_code = 0;
  sys.settings->universal_mip = 1;
  EXPECT_TRUE(TARQ_use_binary_reserve_limits(&sys, nullptr, 0, 0));
}

TEST(ReserveTypes, AnyTypeStopsAtTheFirstMemberInSetOrder) {
  std::vector<int> asked;
  // The callback notes each type it is asked about, which makes both the order and the early stop
  // visible. The set starts 0, 2, 4 and not 0, 1, 2, and nothing after the first true answer is
  // asked.
  const bool found = reserve_any_type(kNonRrReserveTypesUpFirst, [&](int k) {
    asked.push_back(k);
    return k == 4;
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(asked, (std::vector<int>{0, 2, 4}));
}

}  // namespace

namespace {

// A reserve schedule counts from above 1e-6 on; a flag that is off or a
// schedule of another type is none.
TEST(ReserveTypes, AGeneratorHasAReserveScheduleAboveOneMillionth) {
  tarq_generator generator("G1");
  EXPECT_FALSE(TARQ_generator_has_reserve_schedule(&generator, 0, 0, 0));
  // Step 1 holds exactly 1e-6 and does not count, while 2e-6 at step 2 does, so the comparison is
  // strict. Step 4 has a clear 4.0, but its flag of 0.0 removes it.
  generator.fcr_n_up_schedule = tarq_test::series_of({5.0, 1e-6, 2e-6, 0.0, 4.0});
  generator.fcr_n_up_schedule_flag = tarq_test::series_of({1.0, 1.0, 1.0, 1.0, 0.0});
  const bool expected[] = {true, false, true, false, false};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(TARQ_generator_has_reserve_schedule(&generator, 0, t, 0), expected[t]) << t;
  EXPECT_FALSE(TARQ_generator_has_reserve_schedule(&generator, 1, 0, 0));
}

}  // namespace
