// The readers the reports sweep holds written files with: the scan for
// figures no report may print, and the series sections in text and XML.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/report_figures.h"
#include "tests/sweeps/reports_check.h"

namespace {

TEST(ReportFigures, ForbiddenFiguresAreWholeWordsAndSignedZeros) {
  struct Case {
    const char* text;
    bool forbidden;
  };
  // The false rows are near misses: words that merely contain "inf" or "nan", the dashes of a
  // date, small negatives such as -0.05, the exponent in 1e-0, and -0.0.1 or -0123, which only
  // begin like a signed zero.
  const Case cases[] = {
      {"20240304000000000;NaN;", true},
      {"  storage: .nan", true},
      {"value;inf;", true},
      {"value;-Infinity;", true},
      {"hour;   -0.00;", true},
      {"-0", true},
      {"yval=\"-0.00000000000000000\"", true},
      {"x; -0e+00;", true},
      {"Information;Financial;nano", false},
      {"2024-03-04 00:00:00: 12.5", false},
      {"hour;   -0.05;", false},
      {"price; -0.5; 10.0", false},
      {"1.5e-07;", false},
      {"storage: 0", false},
      {"-0123", false},
      {"a -0.000e-12 b", true},
      {"1e-0;", false},
      {"-0.0.1", false},
      {"-0.5;-0;", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!sweeps::forbidden_figures(c.text).empty(), c.forbidden) << c.text;
  }
  // Each finding gives the line's number, counted from 1, and its whole text; the lines "a" and
  // "c" give none.
  EXPECT_EQ(sweeps::forbidden_figures("a\nb;NaN;\nc\n-0.000;\n"),
            (std::vector<std::string>{"line 2: b;NaN;", "line 4: -0.000;"}));
}

// A Pelton generator's RR_UP needle choice is not given where the generator
// takes no part in RR_UP (seeds 90 and 131 of the widened generator printed
// it so); the mark stays forbidden in every other series, and inf and -0
// stay forbidden in that one too.
TEST(ReportFigures, NotGivenMarkOnlyInTheSeriesThatIsNotGivenByDesign) {
  // The needle series carries the mark both as a quoted pair for two scenarios and as a plain
  // value. Only the mark under production is expected back.
  const std::string yaml =
      "  generator:\n    P2_G2:\n      pelton_rr_up_needle_commit:\n"
      "        2024-01-01 00:00:00: \" .nan .nan\"\n        2024-01-01 01:00:00: .nan\n"
      "      production:\n        2024-01-01 00:00:00: .nan\n";
  EXPECT_EQ(sweeps::forbidden_figures(yaml), (std::vector<std::string>{"line 7:         2024-01-01 00:00:00: .nan"}));
  // In this form the series is named in a "# GENERATOR" heading, so the exemption has to end at
  // the next heading: the same NaN is accepted in the first section and reported in the second.
  const std::string ascii =
      "# GENERATOR pelton_rr_up_needle_commit P2_G2 0\n#Id Number Start_Time\n# 0 0 20240101000000000 HOUR\n"
      "#time y_value\n# 20240101000000000 NaN\n# 20240101010000000 inf\n# 20240101020000000 -0\n\n"
      "# GENERATOR production P2_G2 0\n#time y_value\n# 20240101000000000 NaN\n";
  EXPECT_EQ(sweeps::forbidden_figures(ascii),
            (std::vector<std::string>{"line 6: # 20240101010000000 inf", "line 7: # 20240101020000000 -0",
                                      "line 11: # 20240101000000000 NaN"}));
}

// Both forms are read into the same section type, so the checks on object, label, name, index and
// points run alike.
TEST(ReportFigures, SeriesSectionsReadFromTextAndXml) {
  // The first header has three fields and so no index; the second has a padded fourth, "   2",
  // which is trimmed before it is read. Each block also has a line starting with 0 ahead of its
  // "Time;" heading, which must not become a point.
  const std::string text =
      "#header\n\n\nRESERVOIR;volume;Lake;\n#Id;Number;Start_Time;Time_unit;Period;Data_type;Y_unit;Pts;\n"
      "     0;     0;20240304000000000;HOUR;0;4;MM3;2;\n#            Time;      f(t);\n"
      "20240304000000000;10.50000000000000000;\n20240304010000000;NaN;\n"
      "\n\nGENERATOR;production;Plant;   2;\n#Id\n     0;\n#            Time;      f(t);\n"
      "20240304000000000;3.25000000000000000;\n";
  const auto sections = sweeps::text_series_sections(text);
  // The checks below index into the sections, so a wrong count has to end the test here.
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].object, "RESERVOIR");
  EXPECT_EQ(sections[0].label, "volume");
  EXPECT_EQ(sections[0].name, "Lake");
  EXPECT_EQ(sections[0].index, -1);
  ASSERT_EQ(sections[0].points.size(), 2u);
  EXPECT_EQ(sections[0].points[1].first, "20240304010000000");
  // NaN compares unequal even to itself, so this point needs isnan and not an equality.
  EXPECT_TRUE(std::isnan(sections[0].points[1].second));
  EXPECT_EQ(sections[1].index, 2);
  EXPECT_EQ(sections[1].points.at(0).second, 3.25);

  // The field texts stand on lines of their own between the tags, so the names match only once
  // trimmed. ObjectNumber is present but empty, which has to leave the index at -1.
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<TXY>\n<element>\n<Object>\nPLANT\n</Object>\n<Name>\nP\n</Name>\n<Keyword>\n"
      "production\n</Keyword>\n<ObjectNumber>\n</ObjectNumber>\n<ty_pairs>\n"
      "<ty tval=\"20240304000000000\" yval=\"7.00000000000000000\">\n</ty>\n</ty_pairs>\n</element>\n</TXY>\n";
  const auto elements = sweeps::xml_series_sections(xml);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].object, "PLANT");
  EXPECT_EQ(elements[0].name, "P");
  EXPECT_EQ(elements[0].label, "production");
  EXPECT_EQ(elements[0].index, -1);
  ASSERT_EQ(elements[0].points.size(), 1u);
  EXPECT_EQ(elements[0].points[0].second, 7.0);
}

TEST(ReportFigures, TheDocumentGivesTheValueOfTheLastPointAtOrBeforeATime) {
  // Storage has one column for all scenarios, while production has a "Scenario #" row and two
  // columns, to cover both ways a series is written.
  const std::string results =
      "model:\n  reservoir:\n    Lake:\n      storage:\n        2024-03-04 00:00:00: 10\n"
      "        2024-03-04 02:00:00: 12\n  plant:\n    P:\n      production:\n"
      "        \"         Scenario #\": \"  1  2\"\n        2024-03-04 00:00:00: \"  5  6\"\n";
  // The model lists G2 before G1 but connects G1 first, and G1 is also a unit combination, so both
  // the order and the kind of the units are put to the test.
  const std::string model = "connections:\n  - {from: P, to: G1}\n  - {from: P, to: G2}\n  - {from: Lake, to: P}\n"
                            "model:\n  generator:\n    G2: {}\n    G1: {}\n  plant:\n    P: {}\n  unit_combination:\n    G1: {}\n";
  const sweeps::DocumentFigures document(results, model);
  // An hour before the first point there is no value to carry forward.
  EXPECT_FALSE(document.value_at("reservoir", "Lake", "storage", "20240303230000000", 0).has_value());
  // 01:00 lies between the points at 00:00 and 02:00, so the earlier value, 10, still holds.
  EXPECT_EQ(document.value_at("reservoir", "Lake", "storage", "20240304010000000", 0), 10.0);
  // Scenario 2 is past the single column, so the lookup falls back to that column and gives 12.
  EXPECT_EQ(document.value_at("reservoir", "Lake", "storage", "20240304020000000", 2), 12.0);
  // The time is after the only point, and scenario 1 takes the second word of "  5  6".
  EXPECT_EQ(document.value_at("plant", "P", "production", "20240304050000000", 1), 6.0);
  EXPECT_FALSE(document.has("plant", "P", "discharge"));
  EXPECT_TRUE(document.has_point("reservoir", "Lake", "storage", "20240304020000000"));
  // value_at answers for this time from the point before it, but has_point asks for an exact
  // match.
  EXPECT_FALSE(document.has_point("reservoir", "Lake", "storage", "20240304010000000"));
  // The connection from Lake to P leads into the plant and adds no unit.
  EXPECT_EQ(document.units_of("P", "generator"), (std::vector<std::string>{"G1", "G2"}));
}

}  // namespace
