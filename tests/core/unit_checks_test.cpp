// Unit checks: the allowed-unit tables in their printed order, the two unit
// messages and the shape test of curves.
#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"
#include "core/time_series.h"
#include "core/unit_checks.h"
#include "core/xy.h"
#include "tests/core/message_test_fixture.h"

// The result works as two flags: 1 for a wrong x unit, 2 for a wrong y unit and 3 for both. Kinds
// 0 and 175 accept the pair 1/1 here, with no complaint.
TEST(UnitChecks, AxesOfCurveKinds) {
  struct Case {
    int x_unit, y_unit, kind, result;
  };
  // The four rows of kind 1 walk through the codes: 101/102 fits, 100 breaks x, 108 breaks y, and
  // 100/108 breaks both, which gives 1 + 2 = 3.
  const Case cases[] = {
      {101, 102, 1, 0},    {100, 102, 1, 1},   {101, 108, 1, 2},    {100, 108, 1, 3},
      {4, -1, 19, 0},      {4, 101, 19, 2},    {2, -1, 19, 1},      {4, 103, 22, 0},
      {5, 102, 105, 0},    {4, 128, 3, 1},     {103, 128, 3, 0},   {4, 102, 3, 3},    {108, 140, 15, 0},
      {3, 5, 85, 0},       {4, 102, 174, 0},   {4, 101, 174, 2},    {1, 1, 0, 0},
      {1, 1, 175, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TARQ_check_xy_units(c.x_unit, c.y_unit, c.kind), c.result) << c.kind << " " << c.x_unit << "/" << c.y_unit;
  }
}

// These texts go straight into the user messages, so the table order matters: kind 105 lists METER
// before %, while kinds 20 to 28 list % before METER. Sorting the tables would change the printed
// output.
TEST(UnitChecks, UnitListsKeepTheirOrder) {
  EXPECT_EQ(TARQ_xy_unit_list_texts(105), std::make_pair(std::string("MINUTE, HOUR, DAY"), std::string("MM3, METER, %")));
  for (const int kind : {20, 22, 24, 26, 28}) EXPECT_EQ(TARQ_xy_unit_list_texts(kind).second, "MM3, %, METER") << kind;
  EXPECT_EQ(TARQ_xy_unit_list_texts(3).second, "NOK, NOK/MWH, NOK/MM3");
  EXPECT_EQ(TARQ_xu_unit_list_text(1), "NOK/MWH, NOK/MM3");
  EXPECT_EQ(TARQ_xu_unit_list_text(0), "");
}

// Types 1 and 2 are held to their lists, so 104 is refused for 1 and accepted for 2. The types in
// the loop accept even the unit 999.
TEST(UnitChecks, OneUnitValues) {
  EXPECT_EQ(TARQ_check_xu_unit(128, 1), 0);
  EXPECT_EQ(TARQ_check_xu_unit(104, 1), 1);
  EXPECT_EQ(TARQ_check_xu_unit(104, 2), 0);
  for (const int type : {0, 3, 4, 5, -1, 6}) EXPECT_EQ(TARQ_check_xu_unit(999, type), 0) << type;
}

using UnitMessages = MessageTest;

// The verify calls return 4 after reporting a wrong unit and 0 when nothing is wrong. One bad side
// is enough to report: the curve's y unit METER is valid for kind 1, yet the message prints both
// given units and both lists.
TEST_F(UnitMessages, WrongUnitsAreReportedWithTheValidLists) {
  capture_all_channels("out.txt");
  const XY curve({0.0, 1.0}, {1.0, 2.0}, 100, 102);
  EXPECT_EQ(TARQ_verify_xy_curve_units(sys_.get(), "Reservoir", "Lake", 1, curve), 4);
  // Built with unit 4 and -1, the pair that the table test above accepts for kind 19.
  const TimeSeries series(1, 0, 0, "20240101000000000", 4, 0, 0, -1, 1, false);
  EXPECT_EQ(TARQ_verify_xy_units(sys_.get(), "Reservoir", "Lake", 19, series), 0);
  EXPECT_EQ(TARQ_verify_xu_unit(sys_.get(), "Reservoir", "Lake", 1, 104), 4);
  EXPECT_EQ(TARQ_verify_xu_unit(sys_.get(), "Reservoir", "Lake", 1, 128), 0);
  const std::string out = contents("out.txt");
  EXPECT_NE(out.find("3435\nReservoir Lake: Function XY of type Volume/Head wrong unit(s). \nGiven x_unit = M3 "
                     "y_unit = METER \nValid x unit(s): MM3, valid y unit(s): METER.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("3459\nReservoir Lake: Function XU of type Cut correction wrong unit. \nGiven x_unit = MW \n"
                     "Valid x unit(s): NOK/MWH, NOK/MM3.\n"),
            std::string::npos)
      << out;
}

// Mode 1 demands slopes that do not fall, mode 3 slopes that do not rise, and mode 0 tests
// nothing. A null curve counts as having no violation. Small slope changes are tolerated: the drop
// from 1 to 0.99995 passes and leaves the output at 0.
TEST(UnitChecks, ShapeOfCurves) {
  double out = 1.0;
  const XY within({0.0, 1.0, 2.0}, {0.0, 1.0, 1.99995}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&within, 1, out), 0);
  EXPECT_EQ(out, 0.0);
  const XY broken({0.0, 1.0, 3.0}, {0.0, 1.0, 2.9996}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&broken, 1, out), 2);
  // The slopes are 1 and 1.9996 / 2 = 0.9998, so the change is -0.0002; it is weighted by the
  // length 2 of the second segment.
  EXPECT_NEAR(out, -0.0002 * 2.0, 1e-12);
  // Equal slopes are no violation, so a straight line passes the concave test as well.
  const XY line({0.0, 1.0, 2.0, 3.0}, {0.0, 2.0, 4.0, 6.0}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&line, 3, out), 0);
  // Concave y over x breaks convexity at once; the same curve passes as concave.
  const XY concave({0.0, 1.0, 2.0}, {0.0, 2.0, 3.0}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 1, out), 2);
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 3, out), 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 0, out), 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(nullptr, 1, out), 0);
}
