// The checks of the units' gross-head limits, discharge-limit curves and
// limits at the reference heads of their turbine curves.
#include "testing/production/head_limit_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/testing/production/plant_model_fixture.h"

namespace {

using tarq_test::PlantModel;

// Puts faults into the head and discharge limits of a small plant model, runs the checks on it and
// compares status, counters and printed texts with what each fault should give. A test changes a
// limit or curve of generator G1 or a pump, calls a check and reads the messages back by number.
// The statuses seen here are 0 for a pass, 2 for a warning, 3 for a note and 4 for an error.
// Printed texts stay in the model between calls, so a test that looks for the same message again
// has to clear them first.
class HeadLimits : public PlantModel {
 protected:
  int gross_heads() { return TARQ_check_gross_head_limits(&sys, p_, 0, errors, warnings); }
};

// Each test reports once per unit, at its first failing step; a flag of 0
// switches a limit off. A 3535 counts as an error, a 3336 as a warning.
TEST_F(HeadLimits, GrossHeadLimits) {
  struct Case {
    const char* tn;
    std::vector<double> max;
    std::vector<double> max_flag;  // empty: none
    std::vector<double> min;
    std::vector<double> min_flag;
    int message;
    std::string text;
  };
  const Case cases[] = {
      {"negative maximum",
       {40, -1, 40, -1},
       {},
       {},
       {},
       3336,
       "GENERATOR G1: Negative value for max gross head limit.\n"},
      {"negative maximum switched off", {40, -1, 40, -1}, {1, 0, 1, 0}, {}, {}, 0, ""},
      {"minimum above maximum",
       {40, 40, 40, 40},
       {},
       {50, 50, 50, 50},
       {},
       3535,
       "GENERATOR G1: Maximum gross head limit is smaller than minimum gross head limit.\n"},
      {"minimum switched off", {40, 40, 40, 40}, {}, {50, 50, 50, 50}, {0, 0, 0, 0}, 0, ""},
  };
  // An empty vector gives a null series, meaning that the limit or flag is not set. Any other
  // vector must hold four values, since v[0] to v[3] are read.
  auto make = [&](const std::vector<double>& v) { return v.empty() ? nullptr : values({v[0], v[1], v[2], v[3]}); };
  for (const Case& c : cases) {
    g1().gross_head_max = make(c.max);
    g1().gross_head_max_flag = make(c.max_flag);
    g1().gross_head_min = make(c.min);
    g1().gross_head_min_flag = make(c.min_flag);
    for (int number : {3336, 3535}) TARQ_mess_find_type(&sys, number)->printed_texts.clear();
    EXPECT_EQ(gross_heads(), c.message == 0 ? 0 : c.message == 3336 ? 2 : 4) << c.tn;
    // The test does not reset the counters between cases, so the 0 warnings expected right after a
    // case with 1 show that the check starts them afresh.
    EXPECT_EQ(errors, c.message == 3535 ? 1 : 0) << c.tn;
    EXPECT_EQ(warnings, c.message == 3336 ? 1 : 0) << c.tn;
    for (int number : {3336, 3535}) {
      const std::vector<std::string> expected =
          number == c.message ? std::vector<std::string>{c.text} : std::vector<std::string>{};
      EXPECT_EQ(printed(number), expected) << c.tn;
    }
  }
}

TEST_F(HeadLimits, PumpGrossHeadLimits) {
  tarq_pump& unit = pump(p_, "P1");
  // One negative value among valid ones, here the third, is enough for the warning.
  unit.startup_gross_head_min = values({5, 5, -2, 5});
  EXPECT_EQ(gross_heads(), 2);
  EXPECT_EQ(printed(3336), (std::vector<std::string>{"PUMP P1: Negative value for startup min gross head limit.\n"}));
}

// The first faulty point of the minimum-discharge curve ends its test.
TEST_F(HeadLimits, MinimumAgainstMaximumDischarge) {
  // At head 80 both curves give 30, which is reported as equal (1247). The worse point at head
  // 100, 40 against 35, must then stay unreported.
  g1().min_discharge = std::make_unique<XY>(std::vector<std::pair<double, double>>{{80, 30}, {100, 40}}, 102, 108);
  g1().max_discharge = std::make_unique<XY>(std::vector<std::pair<double, double>>{{80, 30}, {100, 35}}, 102, 108);
  EXPECT_EQ(TARQ_check_discharge_limit_curves(&sys, p_), 3);
  EXPECT_EQ(printed(1247), (std::vector<std::string>{"Minimum discharge for generator 1 at plant P is equal to the "
                                                     "maximum discharge. Consider using the discharge_schedule "
                                                     "attribute.\n"}));
  EXPECT_TRUE(printed(1246).empty());
  // With 20 against 30 the first point is in order, so the test now reaches head 100 and reports
  // 40 above 35 as 1246.
  g1().min_discharge->set_point(0, 80, 20);
  EXPECT_EQ(TARQ_check_discharge_limit_curves(&sys, p_), 3);
  EXPECT_EQ(printed(1246), (std::vector<std::string>{"Minimum discharge for generator 1 at plant P is larger than "
                                                     "the maximum discharge\n"}));
}

TEST_F(HeadLimits, LimitsAtTheReferenceHeads) {
  EXPECT_EQ(TARQ_check_unit_limits_at_heads(&sys, p_), 0);
  g1().p_min = 60.0;
  EXPECT_EQ(TARQ_check_unit_limits_at_heads(&sys, p_), 3);
  EXPECT_EQ(printed(1248), (std::vector<std::string>{"Limits have been set so that there is no valid production or "
                                                     "discharge for generator 1 at plant P.\n"}));
  g1().turb_eff_curves.reset();
  EXPECT_EQ(TARQ_check_unit_limits_at_heads(&sys, p_), 4);
  EXPECT_EQ(printed(3494), (std::vector<std::string>{"Plant P, generating unit 1: No turbine data\n"}));
}

}  // namespace
