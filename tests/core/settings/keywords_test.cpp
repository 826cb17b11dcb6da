// Keyword groups: table shape, text <-> code lookups and the unit helpers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/settings/keywords.h"

// Checks the keyword tables, in which each group links codes to one or more texts, and the lookups
// in both directions. A lookup needs the group as well as the code or text, since codes repeat
// between groups. The unit helpers use the codes of group 0, where M3/S and M3SEC both stand for
// 108.
TEST(Keywords, EveryGroupHasItsRowsAndEndsWithTheTerminator) {
  // Row counts without the terminator, hence the + 1 below; a keyword row added to a group must
  // raise its number here.
  const int expected_rows[kKeywordGroupCount] = {38, 117, 13, 4, 2, 3, 9, 3, 3, 2, 3};
  for (int group = 0; group < kKeywordGroupCount; ++group) {
    const auto rows = TARQ_keyword_group(group);
    // Stops the test on a wrong size, because rows.back() needs at least one row.
    ASSERT_EQ(static_cast<int>(rows.size()), expected_rows[group] + 1) << "group " << group;
    EXPECT_EQ(rows.back().code, kKeywordInvalid) << "group " << group;
    EXPECT_STREQ(rows.back().texts[0], "INVALID") << "group " << group;
    EXPECT_EQ(rows.back().texts[1], nullptr) << "group " << group;
    std::set<int> codes;
    std::set<std::string> texts;
    // Leaves out the terminator. Codes and texts must each be unique within a group, or a lookup
    // would depend on the order of the rows. The texts of a row end at the first null.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      EXPECT_TRUE(codes.insert(rows[i].code).second) << "group " << group << " code " << rows[i].code;
      ASSERT_NE(rows[i].texts[0], nullptr) << "group " << group << " row " << i;
      for (const char* text : rows[i].texts) {
        if (text == nullptr) break;
        EXPECT_TRUE(texts.insert(text).second) << "group " << group << " text " << text;
      }
    }
  }
  // The groups run from 0 to 10, so these are the nearest numbers outside on either side.
  EXPECT_TRUE(TARQ_keyword_group(11).empty());
  EXPECT_TRUE(TARQ_keyword_group(-1).empty());
}

TEST(Keywords, TextOfCode) {
  struct Case {
    int code, group;
    const char* text;
  };
  // Code 1 reads "hlr" in group 4 but "No" in group 7. An unknown code and an unknown group both
  // give "INVALID" instead of null.
  const Case cases[] = {
      {999, 1, "INVALID"},         {4, 2, "Reservoir"},
      {80, 1, "Thremal plant ramping"}, {12, 1, "Gate flow function,"},
      {174, 1, "Junction minimum pressure"}, {134, 1, "Multi object data values txy flag"},
      {-1, 0, "NO_UNIT"},          {108, 0, "M3/S"},
      {0, 0, "INVALID"},           {2, 5, "Bypass"},
      {0, 9, "Down"},              {2, 10, "DATA_VALUE"},
      {22, 2, "Junction_Gate"},    {4, 6, "Prod limit"},
      {3, 3, "non increasing"},    {1, 4, "hlr"},
      {2, 8, "instant value"},     {1, 7, "No"},
      {1, 99, "INVALID"},
  };
  for (const Case& c : cases) EXPECT_STREQ(TARQ_keyword_text(c.code, c.group), c.text) << c.code << "/" << c.group;
}

TEST(Keywords, CodeOfTextIsCaseSensitiveWithGroupDefaults) {
  struct Case {
    const char* text;
    int group, code;
  };
  // A text that is not found gives its group's default: 0 in groups 0, 1, 5 and 7, and -999999 in
  // groups 3, 4, 8, 9 and 10. "Spill" and "SPILL" both match, being separate texts, while "spill"
  // falls to the default 0.
  const Case cases[] = {
      {"spill", 5, 0},      {"Spill", 5, 1},       {"SPILL", 5, 1},    {"BYPASS", 5, 2},
      {"up", 9, 1},         {"sideways", 9, -999999}, {"maybe", 7, 0},  {"Y", 7, 2},
      {"PLANT", 2, 6},      {"CREEK_INTAKE", 2, 26}, {"scalar_data", 10, 2},
      {"nothing", 3, -999999}, {"nothing", 4, -999999}, {"nothing", 8, -999999},
      {"nothing", 10, -999999}, {"nothing", 1, 0},  {"MARKET", 6, 2},  {"m3/s", 0, 0},
      {"M3SEC", 0, 108},    {"INVALID", 0, 0},    {"Head/Flow", 1, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TARQ_keyword_code(c.text, c.group), c.code) << c.text << "/" << c.group;
  EXPECT_EQ(TARQ_keyword_code(nullptr, 9), -999999);
  EXPECT_EQ(TARQ_keyword_code("Spill", 42), -999999);
}

TEST(Keywords, UnitCodeUpperCasesInPlaceAndTakesDoubledPercent) {
  // A writable array, because the call changes its argument; a string literal must not be passed.
  char m3sec[] = "m3/sec";
  EXPECT_EQ(TARQ_unit_code(m3sec), 108);
  EXPECT_STREQ(m3sec, "M3/SEC");
  // AsciiToString doubles percent signs, so a unit may arrive in this form.
  char doubled[] = "%%";
  EXPECT_EQ(TARQ_unit_code(doubled), 103);
  char single[] = "%";
  EXPECT_EQ(TARQ_unit_code(single), 103);
  char prosent[] = "prosent";
  EXPECT_EQ(TARQ_unit_code(prosent), 103);
  char nok[] = "nok/mwh";
  EXPECT_EQ(TARQ_unit_code(nok), 128);
  char none[] = "furlongs";
  EXPECT_EQ(TARQ_unit_code(none), 0);
}

TEST(Keywords, UnitNames) {
  char buffer[64];
  EXPECT_STREQ(TARQ_unit_name(146, buffer), "NOK/METER_HOUR");
  // The list of codes ends at 0. Names are joined with a comma and a blank; an empty list or an
  // unknown code such as 555 gives "INVALID".
  const int pair[] = {104, 108, 0};
  EXPECT_STREQ(TARQ_unit_names(pair, buffer), "MW, M3/S");
  const int empty[] = {0};
  EXPECT_STREQ(TARQ_unit_names(empty, buffer), "INVALID");
  const int unknown[] = {9, 555, 0};
  EXPECT_STREQ(TARQ_unit_names(unknown, buffer), "TIME_STEP_LENGTH, INVALID");
}
