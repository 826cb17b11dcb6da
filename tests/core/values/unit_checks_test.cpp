// Unit checks: the allowed-unit tables in their printed order, the two unit
// messages and the shape test of curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "core/messages/messages.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/xy.h"
#include "tests/support/message_test_fixture.h"

// The result adds 1 for a wrong x unit and 2 for a wrong y unit, so 3 means both are wrong. Kinds
// 0 and 175 lie outside the table and accept every pair tried here.
TEST(UnitChecks, AxesOfCurveKinds) {
  struct Case {
    int x_unit, y_unit, kind, result;
  };
  const Case cases[] = {
      {101, 102, 1, 0},    {100, 102, 1, 1},   {101, 108, 1, 2},    {100, 108, 1, 3},
      {4, -1, 19, 0},      {4, 101, 19, 2},    {2, -1, 19, 1},      {4, 103, 22, 0},
      {5, 102, 105, 0},    {4, 128, 3, 1},     {103, 128, 3, 0},   {4, 102, 3, 3},    {108, 140, 15, 0},
      {3, 5, 85, 0},       {4, 102, 174, 0},   {4, 101, 174, 2},    {1, 1, 0, 0},
      {1, 1, 175, 0},
  };
  for (const Case& c : cases) {
    // The kind and both units are printed on failure, since a loop over a table does not show
    // which case broke.
    EXPECT_EQ(TARQ_check_xy_units(c.x_unit, c.y_unit, c.kind), c.result) << c.kind << " " << c.x_unit << "/" << c.y_unit;
  }
}

TEST(UnitChecks, UnitListsKeepTheirOrder) {
  EXPECT_EQ(TARQ_xy_unit_list_texts(105), std::make_pair(std::string("MINUTE, HOUR, DAY"), std::string("MM3, METER, %")));
  // These kinds allow the same y units as kind 105 but print them in another order. The texts end
  // up in messages, so sorting or merging the lists would change the output.
  for (const int kind : {20, 22, 24, 26, 28}) EXPECT_EQ(TARQ_xy_unit_list_texts(kind).second, "MM3, %, METER") << kind;
  EXPECT_EQ(TARQ_xy_unit_list_texts(3).second, "NOK, NOK/MWH, NOK/MM3");
  EXPECT_EQ(TARQ_xu_unit_list_text(1), "NOK/MWH, NOK/MM3");
  EXPECT_EQ(TARQ_xu_unit_list_text(0), "");
}

TEST(UnitChecks, OneUnitValues) {
  EXPECT_EQ(TARQ_check_xu_unit(128, 1), 0);
  // Unit 104 is wrong for type 1 but right for type 2, so the type selects the list.
  EXPECT_EQ(TARQ_check_xu_unit(104, 1), 1);
  EXPECT_EQ(TARQ_check_xu_unit(104, 2), 0);
  // Types with an empty list, and types outside the table such as -1 and 6, accept any unit, even
  // 999.
  for (const int type : {0, 3, 4, 5, -1, 6}) EXPECT_EQ(TARQ_check_xu_unit(999, type), 0) << type;
}

using UnitMessages = MessageTest;

TEST_F(UnitMessages, WrongUnitsAreReportedWithTheValidLists) {
  // Must come before the verify calls, because their messages are read back from this file below.
  capture_all_channels("out.txt");
  const XY curve({0.0, 1.0}, {1.0, 2.0}, 100, 102);
  // Unit 100 is printed as M3, while this kind wants MM3. The y unit is right, yet the message
  // still lists the valid units of both axes.
  EXPECT_EQ(TARQ_verify_xy_curve_units(sys_.get(), "Reservoir", "Lake", 1, curve), 4);
  const TimeSeries series(1, 0, 0, "20240101000000000", 4, 0, 0, -1, 1, false);
  // A series goes through the same check with its time unit as x; hours are valid for kind 19, so
  // the result is 0.
  EXPECT_EQ(TARQ_verify_xy_units(sys_.get(), "Reservoir", "Lake", 19, series), 0);
  EXPECT_EQ(TARQ_verify_xu_unit(sys_.get(), "Reservoir", "Lake", 1, 104), 4);
  EXPECT_EQ(TARQ_verify_xu_unit(sys_.get(), "Reservoir", "Lake", 1, 128), 0);
  const std::string out = contents("out.txt");
  // The text is searched for and not compared whole, so other output may surround it. The blanks
  // before the line ends are part of the expected text.
  EXPECT_NE(out.find("3435\nReservoir Lake: Function XY of type Volume/Head wrong unit(s). \nGiven x_unit = M3 "
                     "y_unit = METER \nValid x unit(s): MM3, valid y unit(s): METER.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("3459\nReservoir Lake: Function XU of type Cut correction wrong unit. \nGiven x_unit = MW \n"
                     "Valid x unit(s): NOK/MWH, NOK/MM3.\n"),
            std::string::npos)
      << out;
}

TEST(UnitChecks, ShapeOfCurves) {
  // Starts at 1.0 so that the check for 0.0 proves the call resets it when the curve passes.
  double out = 1.0;
  // The slope falls from 1 to 0.99995, a drop of 0.00005 that still counts as straight.
  const XY within({0.0, 1.0, 2.0}, {0.0, 1.0, 1.99995}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&within, 1, out), 0);
  EXPECT_EQ(out, 0.0);
  // The second slope is (2.9996 - 1) / 2 = 0.9998, a drop of 0.0002 that is too large. The
  // reported amount is this drop times the segment width 2, so -0.0004.
  const XY broken({0.0, 1.0, 3.0}, {0.0, 1.0, 2.9996}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&broken, 1, out), 2);
  EXPECT_NEAR(out, -0.0002 * 2.0, 1e-12);
  const XY line({0.0, 1.0, 2.0, 3.0}, {0.0, 2.0, 4.0, 6.0}, 0, 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&line, 3, out), 0);
  // Concave y over x breaks convexity at once; the same curve passes as concave.
  const XY concave({0.0, 1.0, 2.0}, {0.0, 2.0, 3.0}, 0, 0);
  // The slopes are 2 and then 1: falling slopes fail shape 1 and pass shape 3. Shape 0 asks for
  // nothing, and a missing curve counts as no violation.
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 1, out), 2);
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 3, out), 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(&concave, 0, out), 0);
  EXPECT_EQ(TARQ_xy_convexity_violation(nullptr, 1, out), 0);
}

// Both tables whole: every curve kind 1-174 has its lists, the time-series
// kinds take MINUTE, HOUR, DAY on x and fall into the y-unit groups with
// these counts, the other kinds have their own lists; the one-unit value
// types 0-5 in order.
TEST(UnitChecks, BothTablesWhole) {
  struct CurveKind {
    int kind;
    const char* x;
    const char* y;
  };
  // The 18 kinds with lists of their own. A kind not named here is expected to be a time-series
  // kind, so a new special kind must be added to this table.
  const CurveKind curves[] = {
      {1, "MM3", "METER"},
      {2, "METER", "M3/S"},
      {3, "MM3, %", "NOK, NOK/MWH, NOK/MM3"},
      {4, "MW, M3/S", "%"},
      {5, "MW", "%"},
      {6, "METER, DELTA_METER", "M3/S"},
      {7, "M3/S", "NOK/H/M3/S"},
      {8, "MW, M3/S", "NO_UNIT"},
      {9, "M3/S", "METER"},
      {10, "M3/S", "METER"},
      {11, "MW", "NOK"},
      {12, "%, DELTA_METER", "M3/S"},
      {15, "M3/S, MW", "M3SEC_HOUR, MW_HOUR"},
      {16, "METER", "M3/S"},
      {17, "METER, DELTA_METER", "M3/S"},
      {133, "MW", "NOK, NOK/MWH"},
      {142, "MM3", "NOK/MM3"},
      {166, "M3/S", "NOK/H/M3/S"},
  };
  // The counts add up to 156, which with the 18 kinds above makes 174. Moving a kind from one y
  // list to another changes two of these numbers.
  const std::map<std::string, int> series_groups = {
      {"NO_UNIT", 79}, {"MM3, METER", 2}, {"MM3, %, METER", 9}, {"MM3, METER, %", 1}, {"MW, M3/S", 2},
      {"MW", 25},      {"M3/S", 13},      {"%", 1},             {"DELTA_METER", 1},   {"MINUTE, HOUR, DAY", 1},
      {"MM3", 1},      {"METER", 1},      {"NOK", 5},           {"NOK/MWH", 4},       {"NOK/MM3", 9},
      {"NOK/MM3H", 1}, {"NOK/MW", 1},
  };
  std::map<std::string, int> seen;
  for (int kind = 1; kind <= kCurveKindCount; ++kind) {
    const auto [x, y] = TARQ_xy_unit_list_texts(kind);
    // Looks the kind up in the table above; if it is absent, x must be the time units and y is
    // only counted.
    const auto own = std::find_if(std::begin(curves), std::end(curves), [&](const CurveKind& c) { return c.kind == kind; });
    if (own != std::end(curves)) {
      EXPECT_EQ(x, own->x) << kind;
      EXPECT_EQ(y, own->y) << kind;
    } else {
      EXPECT_EQ(x, "MINUTE, HOUR, DAY") << kind;
      ++seen[y];
    }
  }
  // Comparing whole maps also catches a y text that no group expects, since it would appear as an
  // extra key.
  EXPECT_EQ(seen, series_groups);
  // The kinds just below and just above the valid range give two empty texts instead of reading
  // outside the table.
  EXPECT_EQ(TARQ_xy_unit_list_texts(0), std::make_pair(std::string(), std::string()));
  EXPECT_EQ(TARQ_xy_unit_list_texts(kCurveKindCount + 1), std::make_pair(std::string(), std::string()));

  const char* value_types[] = {"", "NOK/MWH, NOK/MM3", "MW", "", "", ""};
  // Stops the test if the sizes differ, because the loop below would otherwise index value_types
  // beyond its end.
  ASSERT_EQ(std::size(value_types), static_cast<std::size_t>(kUnitValueTypeCount));
  for (int type = 0; type < kUnitValueTypeCount; ++type) EXPECT_EQ(TARQ_xu_unit_list_text(type), value_types[type]);
}
