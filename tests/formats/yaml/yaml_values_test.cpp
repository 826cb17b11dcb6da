// Attribute values in YAML documents: the texts of numbers and times, the
// form each data type is written in, and reading each form back on a real
// handle.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/time/time_detail.h"
#include "formats/yaml/yaml_series_clock.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "tests/formats/yaml/yaml_test_support.h"
#include "tests/support/test_numbers.h"

using namespace TarqYaml;

namespace {

using tarq_test::kNaN;
using tarq_test::kInf;

// Values travel both ways here: the emitters turn numbers, times and series into YAML nodes, and
// ReadAttributeValue puts parsed nodes back into a handle. The tests climb in that order, from the
// text of one number or time, through the series clock and the series emitters called directly, to
// whole attributes written and read by the fixture's emitted and read. Each handle test starts on
// a fresh handle whose axis is the 24 hours from 2024-01-01, so series offsets count from that
// midnight. Results are mostly compared as texts, which makes rounding, padding and .nan visible.
std::vector<std::string> texts_of(const YAML::Node& list) { return list.as<std::vector<std::string>>(); }

// The node written to a document and parsed back, as a loader sees it.
YAML::Node through_text(const YAML::Node& node) {
  // A node built in memory keeps the text it was given, so only emitting and parsing shows whether
  // the quoting is right. The scenario header key, for example, begins with nine blanks, which
  // YAML drops from an unquoted key.
  YAML::Emitter out;
  out << node;
  return YAML::Load(out.c_str());
}

}  // namespace

TEST(YamlNumberText, GeneralFormWithFourteenDigitsAndNanForNotGiven) {
  // The arguments after the value are the number of digits and the mark for "not given". Only the
  // mark itself becomes .nan, so 1e40 does and -1e40 stays a number. 0.1 + 0.2 is
  // 0.30000000000000004 and shrinks to 0.3 at 14 digits. 12345678901234 has exactly 14 digits and
  // stays plain, while 1e20 needs more places and takes the exponent form.
  const std::vector<std::pair<double, std::string>> cases = {
      {2.5, "2.5"},       {1000, "1000"},   {1e20, "1e+20"}, {1e-7, "1e-07"},
      {0.0001, "0.0001"}, {-0.5, "-0.5"},   {0, "0"},        {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.33333333333333"},        {123456789012345678.0, "1.2345678901235e+17"},
      {1e40, ".nan"},     {kNaN, ".nan"},   {12345678901234, "12345678901234"},
      {kInf, ".inf"},     {-kInf, "-.inf"}, {-1e40, "-1e+40"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(YamlNumberText(value, 14, 1e40), text) << value;
  // 1.25 is exact in binary and so a true tie at two digits; it goes to the even digit, giving 1.2
  // and not 1.3.
  EXPECT_EQ(YamlNumberText(1.25, 2, 1e40), "1.2");
  // The mark is a parameter, not a fixed constant: with 7 as the mark, 7 is the value written as
  // .nan.
  EXPECT_EQ(YamlNumberText(7, 14, 7), ".nan");
}

// Calls `check` with 200,000 finite doubles of seeded random bit patterns
// (the not-given mark left out), subnormal ones among them.
template <typename Check>
void for_random_finite_doubles(std::uint64_t seed, const Check& check) {
  // The standard fixes the output of this engine for a given seed, so a failing value turns up
  // again on the next run.
  std::mt19937_64 bits(seed);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t pattern = bits();
    double value = 0;
    // Copying raw bits spreads the values over the whole range of exponents, where a uniform
    // distribution would give almost only huge numbers. It also yields NaN and infinities, which
    // the next line drops along with the mark.
    std::memcpy(&value, &pattern, sizeof value);
    if (std::isfinite(value) && value != 1e40) check(value);
  }
}

// Documents written before keep their texts: every finite double, subnormal
// ones included, is written as printf "%.14g" writes it in the C locale.
TEST(YamlNumberText, IsPrintfGeneralFormForAnyBitPattern) {
  // The assertion sits in a lambda, so a failure leaves only that call and the loop goes on with
  // the next value. 64 characters are plenty: a long text such as -1.2345678901234e-308 takes 21.
  for_random_finite_doubles(53, [](double value) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.14g", value);
    ASSERT_EQ(YamlNumberText(value, 14, 1e40), expected) << value;
  });
}

// The texts documents write: the shortest that reads back as the same
// double, the form of "%.14g" up to 14 digits and as many digits as a value
// needs beyond, at most 17.
TEST(YamlExactNumberText, TheShortestTextThatReadsBackExactly) {
  // The number of digits follows the value: 1.0 / 3 is settled by 16, 0.1 + 0.2 needs 17. Above 2
  // to the power 53 doubles lie 2 apart, so 12345678901234567 is stored as its even neighbour
  // ending in 568, and that is what gets written. Negative zero loses its sign, as in the other
  // number texts.
  const std::vector<std::pair<double, std::string>> cases = {
      {2.5, "2.5"},
      {1e20, "1e+20"},
      {1e-7, "1e-07"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {2.0 / 3 * 1e-9, "6.666666666666666e-10"},
      {12345678901234567.0, "12345678901234568"},
      {-0.0, "0"},
      {1e40, ".nan"},
      {kInf, ".inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(YamlExactNumberText(value, 1e40), text) << value;
  for_random_finite_doubles(17, [](double value) {
    const std::string text = YamlExactNumberText(value, 1e40);
    // Equality is exact, with no tolerance: one wrong last digit makes strtod return a
    // neighbouring double.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value == 0.0 ? 0.0 : value) << text;
    char fourteen[64];
    std::snprintf(fourteen, sizeof fourteen, "%.14g", value);
    // Reading back is not enough where 14 digits suffice: the text must then match printf
    // character for character, exponent form included. Zero is left out because printf writes
    // negative zero as "-0".
    if (std::strtod(fourteen, nullptr) == value && value != 0.0) {
      ASSERT_EQ(text, fourteen) << value;
    }
  });
}

// Values of few digits (whole numbers, quarters, cents, powers of ten, up
// to 14 and 15 digits, subnormal ones, at every magnitude) take a path of
// their own: they too are written as printf writes them, at 14 digits and
// at others.
TEST(YamlNumberText, IsPrintfGeneralFormForValuesOfFewDigits) {
  // These are the edges: both zeros, the smallest subnormal and its negative, the smallest normal
  // number and the subnormal just below it, the largest double, whole numbers of 14 and 15 digits,
  // and values around 0.0001, below which the general form changes to an exponent.
  std::vector<double> values = {0.0, -0.0, 5e-324, -4.9406564584124654e-324, 2.2250738585072014e-308,
                                2.225073858507201e-308, 1.7976931348623157e308, 12345678901234, 123456789012345,
                                99999999999999, 999999999999999, 0.99999999999999, 9.9999999999999995e-5,
                                0.0001, 0.00012345678901234, 1.2345678901234e-5, 1e14, 1e15, 1e-5};
  // The low end reaches into the subnormal numbers. At 308 the larger products, 2.5e308 for one,
  // pass the largest double of about 1.8e308 and become infinite, which is why the loop below
  // skips values that are not finite.
  for (int exponent = -320; exponent <= 308; ++exponent) {
    for (const double mantissa : {1.0, 2.5, 9.75, 1.2345, 3.1415926535898, 6.02214076}) {
      values.push_back(mantissa * std::pow(10.0, exponent));
    }
  }
  // Quarters are exact in binary, cents mostly are not, and the sum with 123 can carry a rounding
  // error. Such a value looks short but may not be the double nearest to its short text, so a
  // quick path for few digits has to notice it.
  for (int k = -5000; k <= 5000; ++k) {
    values.push_back(k * 0.25);
    values.push_back(k / 100.0);
    values.push_back(k * 1e-3 + 123.0);
  }
  for (const double value : values) {
    if (!std::isfinite(value) || value == 1e40) continue;  // infinities and the not-given marker
    // Low precisions force rounding that changes the magnitude: 9.75 at one digit rounds to 10 and
    // is written 1e+01.
    for (const int precision : {14, 15, 6, 1}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*g", precision, value);
      // -0.0 is written as 0, by the rule of every printed number.
      ASSERT_EQ(YamlNumberText(value, precision, 1e40), value == 0.0 ? "0" : expected) << value << " " << precision;
    }
  }
}

TEST(YamlTimeText, ConvertsBetweenTarqAndYamlTexts) {
  // The library's text is 17 digits, the last three being milliseconds. The YAML text shows
  // milliseconds only when they are not zero, yet reading it back restores all 17 digits, as each
  // pair is checked in both directions.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"20240101000000000", "2024-01-01 00:00:00"},
      {"20241231235959000", "2024-12-31 23:59:59"},
      {"20240229013000250", "2024-02-29 01:30:00.250"},
  };
  for (const auto& [tarq, yaml] : cases) {
    EXPECT_EQ(ToYamlTimeText(tarq), yaml);
    EXPECT_EQ(FromYamlTimeText(yaml), tarq);
  }
  // An incomplete time is refused in both directions instead of being filled up with zeros.
  EXPECT_THROW(FromYamlTimeText("2024-01-01 00:00"), TarqTimeDetail::ParseTimeException);
  EXPECT_THROW(ToYamlTimeText("2024"), TarqTimeDetail::ParseTimeException);
  EXPECT_EQ(ScenarioHeaderKey(), std::string(9, ' ') + "Scenario #");
  // Nine blanks and the ten characters of "Scenario #" make 19, the length of "2024-01-01
  // 00:00:00", so the header lines up with the time keys under it.
  EXPECT_EQ(ScenarioHeaderKey().size(), 19u);
}

// The clock works a date out once a day and the time of day per point: its
// texts are the time writer's, across days, month ends, leap days, years and
// 1970, with milliseconds, for points in any order and history points in
// their own unit.
TEST(YamlSeriesClock, KeysAreTheTimeWritersTexts) {
  // Offsets are whole numbers of increments, and an increment is in seconds. The history fields
  // give the number of history points and the unit those count in.
  struct ClockCase {
    const char* start;
    std::int64_t increment;
    std::vector<int> offsets;
    int history;
    std::int64_t history_increment;
  };
  std::vector<int> rising(3000);
  // The run goes from -30 to 2969, so each case using it crosses its own start.
  for (int i = 0; i < 3000; ++i) rising[i] = i - 30;
  // The hourly case runs 123 days past New Year's Eve and so over 29 February 2024. In the second,
  // the first step of 7 seconds leaves 28 February for the leap day and keeps the 750
  // milliseconds. In the third, four steps of 900 seconds reach 1970, where the count of seconds
  // changes sign. Steps of 29 days change the date at each point, and the fifth case jumps back
  // and forth and repeats an offset.
  const std::vector<ClockCase> cases = {
      {"20231231000000000", 3600, rising, 0, 0},
      {"20240228235959750", 7, rising, 0, 0},
      {"19691231230000000", 900, rising, 0, 0},
      {"20240131120000000", 86400 * 29, {0, 1, 2, 3, 12, 13, 48}, 0, 0},
      {"20240301000000500", 3600, {5, -2, 40, 40, 1, -100000, 99999}, 0, 0},
      {"20240101000000000", 3600, {-3, -2, -1, 0, 1, 2}, 3, 60},
  };
  for (const ClockCase& c : cases) {
    const TarqTimeDetail::TimePoint start = TarqTimeDetail::parse_tarq_timeformat(c.start);
    const PointTimes times{c.offsets.data(), c.increment, c.history, c.history_increment};
    // One clock serves the whole case on purpose: it carries the date from one call to the next,
    // and a new clock per point would not show a date kept too long.
    SeriesClock clock(start, times);
    for (int i = 0; i < static_cast<int>(c.offsets.size()); ++i) {
      // The expected key is worked out from the start for each point on its own, so it shares no
      // carried date with the clock.
      const std::chrono::milliseconds since_start(times.seconds_after_start(i) * 1000);
      ASSERT_EQ(clock.Key(i), TarqTimeDetail::to_yaml_timeformat(start + since_start)) << c.start << " " << i;
    }
  }
  // AppendKey takes the index of a point, not its offset: index 31 holds offset 31 - 30 = 1, which
  // at 60 seconds is 00:01:00. The text already in the string has to stay in front.
  SeriesClock clock(TarqTimeDetail::parse_tarq_timeformat("20240101000000000"), {cases[0].offsets.data(), 60});
  std::string text = "key ";
  clock.AppendKey(31, text);
  EXPECT_EQ(text, "key 2024-01-01 00:01:00");
}

// ---- Series forms, written directly ----

using YamlSeriesForm = YamlHandleTest;

TEST_F(YamlSeriesForm, CompressLeavesOutRepeatsAfterTheStartOnly) {
  // Offsets -2, -1 and 0 are kept although the value does not change, because leaving out starts
  // only after the start time. Offset 1 repeats the 5 and goes, offset 2 differs in its last
  // digit, and offset 3 is 7, which leaves five of the six points.
  const int offsets[] = {-2, -1, 0, 1, 2, 3};
  const double values[] = {5, 5, 5, 5, 5.000000000000001, 7};
  YAML::Node compressed(YAML::NodeType::Map);
  EmitTimeValueMap(lib, compressed, 6, offsets, values, 3600, true);
  // Repeats are judged on the written texts, which are exact: 5.000000000000001
  // is no repeat of 5.
  EXPECT_EQ(keys_of(compressed), (std::vector<std::string>{"2023-12-31 22:00:00", "2023-12-31 23:00:00",
                                                            "2024-01-01 00:00:00", "2024-01-01 02:00:00",
                                                            "2024-01-01 03:00:00"}));
  EXPECT_EQ(compressed["2024-01-01 03:00:00"].as<std::string>(), "7");
  YAML::Node whole(YAML::NodeType::Map);
  EmitTimeValueMap(lib, whole, 6, offsets, values, 3600, false);
  EXPECT_EQ(whole.size(), 6u);
}

TEST_F(YamlSeriesForm, PointsWithOneKeyLeaveTheLaterValueAtTheFirstPlace) {
  const int offsets[] = {0, 1, 0};
  const double values[] = {1, 2, 3};
  YAML::Node map(YAML::NodeType::Map);
  // The third point has the same time as the first, so its 3 replaces the 1 without adding a
  // second key or moving the first one to the end.
  EmitTimeValueMap(lib, map, 3, offsets, values, 60, false);
  EXPECT_EQ(keys_of(map), (std::vector<std::string>{"2024-01-01 00:00:00", "2024-01-01 00:01:00"}));
  EXPECT_EQ(map["2024-01-01 00:00:00"].as<std::string>(), "3");
}

TEST_F(YamlSeriesForm, ScenarioTablePadsEveryCellToTheWidestText) {
  const int offsets[] = {0, 1, 2};
  // The widest text is 2.5 with three characters, and one blank before it makes each cell four
  // wide, the header's cells included. The row at 01:00 equals the one before in both columns and
  // is left out; a change in either column would keep it.
  const double first[] = {1, 1, 3};
  const double second[] = {2.5, 2.5, 4};
  const double* rows[] = {first, second};
  YAML::Node table(YAML::NodeType::Map);
  EmitScenarioTable(lib, table, 3, 2, offsets, rows, 3600, true);
  const YAML::Node parsed = through_text(table);
  EXPECT_EQ(keys_of(parsed),
            (std::vector<std::string>{ScenarioHeaderKey(), "2024-01-01 00:00:00", "2024-01-01 02:00:00"}));
  EXPECT_EQ(parsed[ScenarioHeaderKey()].as<std::string>(), "   1   2");
  EXPECT_EQ(parsed["2024-01-01 00:00:00"].as<std::string>(), "   1 2.5");
  EXPECT_EQ(parsed["2024-01-01 02:00:00"].as<std::string>(), "   3   4");

  YAML::Node whole(YAML::NodeType::Map);
  EmitScenarioTable(lib, whole, 3, 2, offsets, rows, 3600, false);
  // Without compression the table holds its three rows and the header.
  EXPECT_EQ(whole.size(), 4u);
}

TEST_F(YamlSeriesForm, ScenarioTableKeepsRowsHoldingNotANumberAndWidensForManyScenarios) {
  const int offsets[] = {0, 1};
  std::vector<std::vector<double>> values(10, std::vector<double>{kNaN, kNaN});
  std::vector<const double*> rows;
  // The list holds pointers into the inner vectors, so values must not be changed in size until
  // the table is written.
  for (const auto& row : values) rows.push_back(row.data());
  YAML::Node table(YAML::NodeType::Map);
  EmitScenarioTable(lib, table, 2, 10, offsets, rows.data(), 3600, true);
  EXPECT_EQ(table.size(), 3u);  // NaN never equals NaN: the second row stays
  // The cells are five wide here, one blank and the four characters of .nan, so the two digits of
  // scenario 10 still fit.
  EXPECT_EQ(table[ScenarioHeaderKey()].as<std::string>(), "    1    2    3    4    5    6    7    8    9   10");
}

// ---- Every data type on a real handle ----

class YamlAttributeValues : public YamlHandleTest {
 protected:
  // The attribute as written into an object's map, then parsed back.
  YAML::Node emitted(int object, const char* type, const char* name, bool compress = false) {
    // An attribute that the emitter leaves out is looked up in an empty map and comes back as an
    // undefined node, so tests ask IsDefined to learn whether anything was written.
    YAML::Node object_node(YAML::NodeType::Map);
    const int index = attribute(type, name);
    EmitAttributeValue(lib, object_node, name, TarqGetAttributeDatatype(lib, index), object, index, compress);
    return through_text(object_node)[name];
  }

  // Reads the YAML text as the value of the attribute of the object.
  void read(const char* type, const char* object_name, const char* name, const std::string& text) {
    // The text is parsed as the value alone, not as a document around it. Object and attribute are
    // passed by name, so a test can also name ones that do not exist.
    ReadAttributeValue(lib, type, object_name, name, YAML::Load(text));
  }

  // Each inner vector is one scenario, and all must be as long as the first, whose length sets the
  // offsets 0, 1, 2 and so on from midnight. The rows are a copy owned by this call, so the
  // pointers into them hold until the handle has taken the values. A failed assertion leaves only
  // this helper, not the test that called it.
  void set_series(int object, const char* type, const char* name, std::vector<std::vector<double>> rows) {
    std::vector<int> offsets;
    for (size_t i = 0; i < rows[0].size(); ++i) offsets.push_back(static_cast<int>(i));
    std::vector<const double*> pointers;
    for (const auto& row : rows) pointers.push_back(row.data());
    ASSERT_TRUE(TarqSetTxyAttribute(lib, object, attribute(type, name), "20240101000000000",
                                    static_cast<int>(offsets.size()), static_cast<int>(rows.size()), offsets.data(),
                                    pointers.data()));
  }

  // These initialisers run after the base class has made the handle but before SetUp, so the
  // objects exist before the time axis is set.
  int reservoir = TarqAddObject(lib, "reservoir", "Upper");
  int plant = TarqAddObject(lib, "plant", "Station");
  int generator = TarqAddObject(lib, "generator", "Station_G1");
  int busbar = TarqAddObject(lib, "busbar", "Bus");
};

TEST_F(YamlAttributeValues, ScalarsAndTextsAreWrittenAsTexts) {
  const int settings = TarqGetObjectIndex(lib, "global_settings", "global_settings");
  ASSERT_TRUE(TarqSetIntAttribute(lib, generator, attribute("generator", "penstock"), -2));
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, reservoir, attribute("reservoir", "max_vol"), 12.5));
  // The library holds texts in ISO-8859-1, where C5 is one whole character, while YAML is UTF-8.
  // The bits of C5 are split over two bytes, C3 and 85, as the check below expects.
  ASSERT_TRUE(TarqSetStringAttribute(lib, settings, attribute("global_settings", "model_file_name"),
                                     std::string_view("\xC5s.yaml")));
  EXPECT_EQ(emitted(generator, "generator", "penstock").as<std::string>(), "-2");
  EXPECT_EQ(emitted(reservoir, "reservoir", "max_vol").as<std::string>(), "12.5");
  EXPECT_EQ(emitted(settings, "global_settings", "model_file_name").as<std::string>(), "\xC3\x85s.yaml");

  // A number that is not given is still written, as .nan, whereas an empty text leaves its key out
  // altogether.
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, reservoir, attribute("reservoir", "max_vol"), kNaN));
  EXPECT_EQ(emitted(reservoir, "reservoir", "max_vol").as<std::string>(), ".nan");
  ASSERT_TRUE(TarqSetStringAttribute(lib, settings, attribute("global_settings", "model_file_name"),
                                     std::string_view("")));
  EXPECT_FALSE(emitted(settings, "global_settings", "model_file_name").IsDefined());
}

TEST_F(YamlAttributeValues, ListsAreWrittenOnlyWithElements) {
  EXPECT_FALSE(emitted(plant, "plant", "gen_priority").IsDefined());
  EXPECT_FALSE(emitted(plant, "plant", "main_loss").IsDefined());
  const std::vector<int> priority{3, -1};
  // 1e40 is the mark for "not given", so inside a list it comes out as .nan and keeps its place
  // among the other elements.
  const std::vector<double> loss{0.0002, 1e40};
  ASSERT_TRUE(TarqSetIntArrayAttribute(lib, plant, attribute("plant", "gen_priority"), std::span<const int>(priority)));
  ASSERT_TRUE(TarqSetDoubleArrayAttribute(lib, plant, attribute("plant", "main_loss"), std::span<const double>(loss)));
  EXPECT_EQ(texts_of(emitted(plant, "plant", "gen_priority")), (std::vector<std::string>{"3", "-1"}));
  EXPECT_EQ(texts_of(emitted(plant, "plant", "main_loss")), (std::vector<std::string>{"0.0002", ".nan"}));
}

TEST_F(YamlAttributeValues, CurvesAreMapsOfReferenceAndPointLists) {
  const double x[] = {0, 12, 14};
  const double y[] = {90, 100, 101.5};
  ASSERT_TRUE(TarqSetXyAttribute(lib, reservoir, attribute("reservoir", "vol_head"), 0.5, 3, x, y));
  const YAML::Node curve = emitted(reservoir, "reservoir", "vol_head");
  EXPECT_EQ(keys_of(curve), (std::vector<std::string>{"ref", "x", "y"}));
  EXPECT_EQ(curve["ref"].as<std::string>(), "0.5");
  EXPECT_EQ(texts_of(curve["x"]), (std::vector<std::string>{"0", "12", "14"}));
  EXPECT_EQ(texts_of(curve["y"]), (std::vector<std::string>{"90", "100", "101.5"}));

  const double x2[] = {10, 40};
  const double y2[] = {80, 93};
  const double references[] = {85, 90};
  // Each count is the length of the curve at the same position: three points for the curve at
  // reference 85 and two for the one at 90. The array of lengths is what allows curves of unequal
  // size in one attribute.
  const int counts[] = {3, 2};
  const double* xs[] = {x, x2};
  const double* ys[] = {y, y2};
  ASSERT_TRUE(TarqSetXyArrayAttribute(lib, generator, attribute("generator", "turb_eff_curves"), 2, references, counts,
                                      xs, ys));
  const YAML::Node list = emitted(generator, "generator", "turb_eff_curves");
  ASSERT_TRUE(list.IsSequence());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["ref"].as<std::string>(), "90");
  EXPECT_EQ(texts_of(list[1]["x"]), (std::vector<std::string>{"10", "40"}));
  EXPECT_EQ(texts_of(list[0]["y"]), (std::vector<std::string>{"90", "100", "101.5"}));
}

TEST_F(YamlAttributeValues, KeyedValuesKeepLongAndNonAsciiKeysWhole) {
  const std::string long_key(300, 'k');
  // F8 is a single byte in ISO-8859-1 and becomes C3 B8 in the document. Reading the document back
  // must undo this, or the comparison with these entries at the end fails.
  const std::vector<std::pair<std::string, double>> entries{{"L\xF8p", 0.25}, {long_key, -1}};
  ASSERT_TRUE(TarqSetSyAttribute(lib, busbar, attribute("busbar", "ptdf"),
                                 std::span<const std::pair<std::string, double>>(entries)));
  const YAML::Node table = emitted(busbar, "busbar", "ptdf");
  EXPECT_EQ(keys_of(table), (std::vector<std::string>{"s", "y"}));
  EXPECT_EQ(texts_of(table["s"]), (std::vector<std::string>{"L\xC3\xB8p", long_key}));
  EXPECT_EQ(texts_of(table["y"]), (std::vector<std::string>{"0.25", "-1"}));

  // Read back into another busbar: the same texts in ISO-8859-1.
  TarqAddObject(lib, "busbar", "Bus2");
  ReadAttributeValue(lib, "busbar", "Bus2", "ptdf", table);
  std::vector<std::pair<std::string, double>> read_back;
  ASSERT_TRUE(TarqGetSyAttribute(lib, TarqGetObjectIndex(lib, "busbar", "Bus2"), attribute("busbar", "ptdf"),
                                 read_back));
  EXPECT_EQ(read_back, entries);
}

TEST_F(YamlAttributeValues, SeriesOfOneScenarioCompressRepeatedValues) {
  // Four values are given for a day of 24 hours. The last one holds to the end, so the
  // uncompressed series has 24 points with 7 at 23:00, while the compressed one keeps only the two
  // times at which the value changes.
  set_series(reservoir, "reservoir", "inflow", {{5, 5, 5, 7}});
  const YAML::Node compressed = emitted(reservoir, "reservoir", "inflow", true);
  EXPECT_EQ(keys_of(compressed), (std::vector<std::string>{"2024-01-01 00:00:00", "2024-01-01 03:00:00"}));
  EXPECT_EQ(compressed["2024-01-01 00:00:00"].as<std::string>(), "5");
  EXPECT_EQ(compressed["2024-01-01 03:00:00"].as<std::string>(), "7");
  const YAML::Node whole = emitted(reservoir, "reservoir", "inflow", false);
  EXPECT_EQ(whole.size(), 24u);
  EXPECT_EQ(whole["2024-01-01 23:00:00"].as<std::string>(), "7");
}

TEST_F(YamlAttributeValues, NotGivenSeriesPointsTravelAsNan) {
  set_series(reservoir, "reservoir", "inflow", {{5, kNaN}});
  const YAML::Node series = emitted(reservoir, "reservoir", "inflow", true);
  EXPECT_EQ(series["2024-01-01 01:00:00"].as<std::string>(), ".nan");
  // A second reservoir receives the values, so the text compared below can only come from what was
  // read, not from the series set at first.
  TarqAddObject(lib, "reservoir", "Lower");
  ReadAttributeValue(lib, "reservoir", "Lower", "inflow", series);
  const YAML::Node again = emitted(TarqGetObjectIndex(lib, "reservoir", "Lower"), "reservoir", "inflow", true);
  EXPECT_EQ(again["2024-01-01 01:00:00"].as<std::string>(), ".nan");
}

TEST_F(YamlAttributeValues, SeriesOfTwoScenariosAreATableUnderTheHeaderKey) {
  // The scenario has to exist before two rows are set, because the library refuses more rows than
  // the model has scenarios.
  TarqAddObject(lib, "scenario", "S2");
  set_series(reservoir, "reservoir", "inflow", {{5, 5, 6}, {10, 10, 10}});
  const YAML::Node table = emitted(reservoir, "reservoir", "inflow", true);
  EXPECT_EQ(keys_of(table), (std::vector<std::string>{ScenarioHeaderKey(), "2024-01-01 00:00:00",
                                                       "2024-01-01 02:00:00"}));
  // The widest text is 10, so each cell takes three characters. The row at 01:00 is 5 and 10 like
  // the first and is left out, but the one at 02:00 stays although only its first column changes.
  EXPECT_EQ(table[ScenarioHeaderKey()].as<std::string>(), "  1  2");
  EXPECT_EQ(table["2024-01-01 02:00:00"].as<std::string>(), "  6 10");

  TarqAddObject(lib, "reservoir", "Lower");
  ReadAttributeValue(lib, "reservoir", "Lower", "inflow", table);
  const YAML::Node again = emitted(TarqGetObjectIndex(lib, "reservoir", "Lower"), "reservoir", "inflow", true);
  EXPECT_EQ(yaml_content(again), yaml_content(table));
}

TEST_F(YamlAttributeValues, TimedCurvesWriteTheFirstCurveOfEachTimeWithoutReference) {
  // The attribute is an output, and ReadAttributeValue passes over outputs until this command has
  // switched online optimisation on.
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  const double x[] = {0, 50};
  const double y[] = {0, 60};
  const double x2[] = {1};
  const double y2[] = {2};
  // The times stand in falling order on purpose: the written list keeps the order given and does
  // not sort by time.
  const char* times[] = {"20240101030000000", "20240101010000000"};
  const int counts[] = {2, 1};
  const double* xs[] = {x, x2};
  const double* ys[] = {y, y2};
  ASSERT_TRUE(
      TarqSetXytAttribute(lib, generator, attribute("generator", "best_profit_p"), 2, times, counts, xs, ys));
  const YAML::Node list = emitted(generator, "generator", "best_profit_p");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(keys_of(list[0]), (std::vector<std::string>{"time", "x", "y"}));
  EXPECT_EQ(list[0]["time"].as<std::string>(), "2024-01-01 03:00:00");
  EXPECT_EQ(texts_of(list[0]["y"]), (std::vector<std::string>{"0", "60"}));
  EXPECT_EQ(list[1]["time"].as<std::string>(), "2024-01-01 01:00:00");

  TarqAddObject(lib, "generator", "Station_G2");
  ReadAttributeValue(lib, "generator", "Station_G2", "best_profit_p", list);
  const YAML::Node again =
      emitted(TarqGetObjectIndex(lib, "generator", "Station_G2"), "generator", "best_profit_p");
  EXPECT_EQ(yaml_content(again), yaml_content(list));
}

TEST_F(YamlAttributeValues, EveryInputFormReadsBackToTheSameDocument) {
  struct Case {
    const char* type;
    const char* attribute;
    const char* text;
  };
  // The texts are compared again after a round trip, so numbers must stand in the form the writer
  // uses: 20 would come back from 20.0 and fail. The .nan follows 12.5 on the same reservoir, so a
  // value that is not given has to replace an earlier one.
  const std::vector<Case> cases = {
      {"generator", "penstock", "2"},
      {"reservoir", "max_vol", "12.5"},
      {"reservoir", "max_vol", ".nan"},
      {"plant", "gen_priority", "[2, 1]"},
      {"plant", "main_loss", "[0.0002, 0.5]"},
      {"reservoir", "vol_head", "{ref: 0, x: [0, 12], y: [90, 100]}"},
      {"generator", "turb_eff_curves", "[{ref: 85, x: [10, 40], y: [80, 93]}, {ref: 90, x: [10], y: [81]}]"},
      {"busbar", "ptdf", "{s: [a, b], y: [1, 2]}"},
      {"reservoir", "inflow", "{'2024-01-01 00:00:00': 20, '2024-01-01 06:00:00': 35}"},
  };
  const std::vector<std::pair<std::string, std::string>> objects = {
      {"generator", "Station_G1"}, {"reservoir", "Upper"}, {"plant", "Station"}, {"busbar", "Bus"}};
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [type, object_name] : objects) {
      if (type == c.type) name = object_name;
    }
    read(c.type, name.c_str(), c.attribute, c.text);
    // Compression is on because the two inflow points fill the 24-hour axis: 20 stands for the
    // hours up to 05:00 and 35 for the rest, and only those two times return to the text.
    const YAML::Node written =
        emitted(TarqGetObjectIndex(lib, c.type, name.c_str()), c.type, c.attribute, true);
    // yaml_content removes the difference between flow and block style, which the round trip does
    // not promise to keep.
    EXPECT_EQ(yaml_content(written), yaml_content(YAML::Load(c.text))) << c.attribute << ": " << c.text;
  }
}

TEST_F(YamlAttributeValues, AnUnknownDataTypeCannotBeWritten) {
  const int lp_model = TarqGetObjectIndex(lib, "lp_model", "lp_model");
  YAML::Node object_node(YAML::NodeType::Map);
  // The data type is passed in by hand here, not looked up in the handle as emitted does, because
  // the refusal depends on that text alone.
  EXPECT_EQ(thrown_text([&] { EmitAttributeValue(lib, object_node, "row_names", "string_array", lp_model, 0, false); }),
            "YAML export issue: Unknown attribute datatype: string_array Attribute name: row_names Object type: "
            "lp_model\n");
}

// ---- Reading: what is passed over and what fails ----

class YamlAttributeReading : public YamlAttributeValues {
 protected:
  // The text of the fault without what every fault adds at its end: the
  // place in the document, and the attribute and object where the text
  // names neither (yaml_refusals_test.cpp holds both against documents).
  std::string read_fault(const char* type, const char* object_name, const char* name, const std::string& text) {
    // The pattern is tied to the end of the text and may repeat, so it removes either addition or
    // both, in whatever order, and leaves similar words inside the message alone. When nothing is
    // thrown, the text "no exception" passes through unchanged, so a test can expect that too.
    static const std::regex kAdded(R"(( \(line \d+, column \d+\)| \(in the value of "[^"]*" of \w+ "[^"]*"\))+$)");
    return std::regex_replace(thrown_text([&] { read(type, object_name, name, text); }), kAdded, "");
  }

  // The reservoir's volume curve as the document would hold it.
  std::string vol_head() { return yaml_content(emitted(reservoir, "reservoir", "vol_head")); }
};

TEST_F(YamlAttributeReading, SeriesWordsAreNumbersOrNanInAnyCase) {
  read("reservoir", "Upper", "inflow",
       "{'2024-01-01 00:00:00': '.NaN', '2024-01-01 01:00:00': .nan, '2024-01-01 02:00:00': 12}");
  const YAML::Node series = emitted(reservoir, "reservoir", "inflow", true);
  // The second missing point repeats the first and is compressed away.
  EXPECT_EQ(yaml_content(series), "{2024-01-01 00:00:00:.nan,2024-01-01 02:00:00:12,}");
  // A word is a whole number: a number followed by other characters is no
  // number, not its leading digits.
  for (const char* word : {"1e400", "+-1", "x1", "12abc", "30x", "35,5"}) {
    // The document's time appears in the library's 17-digit form here, since the fault is found
    // after the key has been converted.
    EXPECT_EQ(read_fault("reservoir", "Upper", "inflow", std::string("{'2024-01-01 00:00:00': '") + word + "'}"),
              "YAML model issue: Parsing error, in value of \"20240101000000000\" under "
              "\"reservoir\"->\"Upper\"->\"inflow\" should contain a number\nFound : \"" +
                  std::string(word) + "\"");
  }
  // A sign and an exponent are part of a number: +2.5e1 is read as 25 and written without either.
  read("reservoir", "Upper", "inflow", "{'2024-01-01 00:00:00': '+2.5e1', '2024-01-01 01:00:00': '-0.5'}");
  EXPECT_EQ(yaml_content(emitted(reservoir, "reservoir", "inflow", true)),
            "{2024-01-01 00:00:00:25,2024-01-01 01:00:00:-0.5,}");
  // Infinities read as infinities, which no series of a model may hold:
  // refused with the point, the series read before kept.
  EXPECT_EQ(read_fault("reservoir", "Upper", "inflow", "{'2024-01-01 00:00:00': 4, '2024-01-01 01:00:00': '-.INF'}")
                .rfind("Unable to set attribute inflow for reservoir Upper: ", 0),
            0u);
  // Even the 4 at midnight, a good value in the refused series, has not been taken: a series is
  // set whole or not at all.
  EXPECT_EQ(yaml_content(emitted(reservoir, "reservoir", "inflow", true)),
            "{2024-01-01 00:00:00:25,2024-01-01 01:00:00:-0.5,}");
}

// A PTDF map written in its natural form, names to numbers, is read as the
// written {s, y} form is, in document order; a name without a number is
// refused naming the attribute.
TEST_F(YamlAttributeReading, KeyedValuesReadInTheirNaturalForm) {
  read("busbar", "Bus", "ptdf", "{L: 1, M: -0.5}");
  // The writer has one form only, so a map of names to numbers comes back as the two lists s and y
  // with the names in the order of the document.
  EXPECT_EQ(yaml_content(emitted(busbar, "busbar", "ptdf")), yaml_content(YAML::Load("{s: [L, M], y: [1, -0.5]}")));
  EXPECT_EQ(read_fault("busbar", "Bus", "ptdf", "{L: one}"),
            "YAML model issue: Parsing error, in value of \"L\" under \"busbar\"->\"Bus\"->\"ptdf\" should contain "
            "a number\nFound : \"one\"");
}

// Points are read in document order: a time that does not come after the
// one before it by a whole model unit would land on the wrong step or be
// lost, so it is refused where it stands.
TEST_F(YamlAttributeReading, SeriesTimesMustIncreaseByWholeUnits) {
  // This series is set first so that the test can show below that the refused ones leave it as it
  // was.
  read("reservoir", "Upper", "inflow", "{'2024-01-01 00:00:00': 1, '2024-01-01 05:00:00': 2}");
  const std::string before = yaml_content(emitted(reservoir, "reservoir", "inflow", true));
  struct Case {
    std::string text;
    std::string time;
    std::string previous;
  };
  // The second case has two different key texts for one moment, with and without milliseconds, so
  // comparing texts would miss it. In the third, half an hour is later but only 0.5 of the hourly
  // unit, and it would fall on the same step as midnight.
  const Case cases[] = {
      {"{'2024-01-01 02:00:00': 1, '2024-01-01 01:00:00': 2}", "2024-01-01 01:00:00", "2024-01-01 02:00:00"},
      {"{'2024-01-01 00:00:00': 1, '2024-01-01 03:00:00': 2, '2024-01-01 03:00:00.000': 3}",
       "2024-01-01 03:00:00.000", "2024-01-01 03:00:00"},
      {"{'2024-01-01 00:00:00': 1, '2024-01-01 00:30:00': 2}", "2024-01-01 00:30:00", "2024-01-01 00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_fault("reservoir", "Upper", "inflow", c.text),
              "YAML model issue: The times of a series must increase by whole time units, but \"" + c.time +
                  "\" under \"reservoir\"->\"Upper\"->\"inflow\" follows \"" + c.previous + "\"");
  }
  EXPECT_EQ(yaml_content(emitted(reservoir, "reservoir", "inflow", true)), before);
  // The header line comes before the times and is none itself, so the same rule has to hold for
  // the rows of a table below it.
  const std::string header = "'" + ScenarioHeaderKey() + "': '1 2'";
  TarqAddObject(lib, "scenario", "S2");
  EXPECT_EQ(read_fault("reservoir", "Upper", "inflow",
                       "{" + header + ", '2024-01-01 01:00:00': '1 2', '2024-01-01 00:00:00': '3 4'}"),
            "YAML model issue: The times of a series must increase by whole time units, but \"2024-01-01 "
            "00:00:00\" under \"reservoir\"->\"Upper\"->\"inflow\" follows \"2024-01-01 01:00:00\"");
}

TEST_F(YamlAttributeReading, SeriesLinesMustHoldOneWordPerColumn) {
  TarqAddObject(lib, "scenario", "S2");
  // The header sets the number of columns, two here, and each later line is measured against it.
  // Without a header the series has one column, so the second check expects 1 value, and its
  // message lacks the sentence about the header.
  const std::string header = "'" + ScenarioHeaderKey() + "': '1 2'";
  EXPECT_EQ(read_fault("reservoir", "Upper", "inflow",
                       "{" + header + ", '2024-01-01 00:00:00': '1 2', '2024-01-01 01:00:00': '3'}"),
            "YAML model issue: Expected 2 values, but found 1 at \"20240101010000000\" of \"inflow\" of \"Upper\" of "
            "\"reservoir\"\nStochastic time series should have the same number of columns in each row, including "
            "the header");
  EXPECT_EQ(read_fault("reservoir", "Upper", "inflow", "{'2024-01-01 00:00:00': '1 2'}"),
            "YAML model issue: Expected 1 values, but found 2 at \"20240101000000000\" of \"inflow\" of \"Upper\" of "
            "\"reservoir\"");
}

// A map value with a key its data type does not know is refused, and the
// attribute keeps its value: a stray key, a capital X, a series time
// without seconds or with an ISO "T", a header without its blanks.
TEST_F(YamlAttributeReading, MapsWithForeignKeysAreRefused) {
  read("reservoir", "Upper", "vol_head", "{ref: 0, x: [0, 12], y: [90, 100]}");
  const std::string before = vol_head();
  const std::string time_fault = "\" of \"inflow\" of reservoir \"Upper\" is no time of the form "
                                 "\"2024-01-01 00:00:00\" (a date, one blank, hours, minutes and seconds)";
  struct Case {
    const char* attribute;
    const char* text;
    std::string message;
  };
  // A key is judged by the data type of the attribute: s belongs to keyed values and is still
  // foreign in a curve. In a series any key that is neither the exact header nor a complete time
  // is refused, so a misspelt time is not dropped silently.
  const Case cases[] = {
      {"vol_head", "{ref: 1, x: [0], y: [1], z: 3}", "Found unexpected keys: { z }"},
      {"vol_head", "{ref: 1, X: [0], y: [1]}", "Found unexpected keys: { X }"},
      {"vol_head", "{ref: 1, x: [0], y: [1], s: [a]}", "Found unexpected keys: { s }"},
      {"inflow", "{'2024-01-01 00:00': 5}", "YAML model issue: The key \"2024-01-01 00:00" + time_fault},
      {"inflow", "{'2024-01-01T00:00:00': 5}", "YAML model issue: The key \"2024-01-01T00:00:00" + time_fault},
      {"inflow", "{x: 5}", "YAML model issue: The key \"x" + time_fault},
      {"inflow", "{'Scenario #': '1', '2024-01-01 00:00:00': '5'}",
       "YAML model issue: The key \"Scenario #\" of \"inflow\" of reservoir \"Upper\" is no scenario header: a "
       "table's header key is nine blanks followed by \"Scenario #\""},
  };
  for (const Case& c : cases) EXPECT_EQ(read_fault("reservoir", "Upper", c.attribute, c.text), c.message) << c.text;
  // The kind of exception differs as well: a foreign key in a curve raises the YAML exception, a
  // series key that is no time raises the time parser's. Code that catches by type depends on
  // this.
  EXPECT_THROW(read("reservoir", "Upper", "vol_head", "{ref: 1, x: [0], y: [1], s: [a]}"),
               TarqYamlValidation::TarqYamlException);
  EXPECT_THROW(read("reservoir", "Upper", "inflow", "{x: 5}"), TarqTimeDetail::ParseTimeException);
  EXPECT_THROW(read("generator", "Station_G1", "turb_eff_curves", "[{ref: 1, x: [1], y: [2], time: 3}]"),
               TarqYamlValidation::TarqYamlException);
  // Several curves were refused since the value was noted, and none of them has replaced it. The
  // inflow was not set before, so it must still be absent.
  EXPECT_EQ(vol_head(), before);
  EXPECT_FALSE(emitted(reservoir, "reservoir", "inflow").IsDefined());
}

// The columns of a table go to the scenarios its header names, in any
// order; a header that does not name each scenario once is refused.
TEST_F(YamlAttributeReading, TableColumnsFollowTheHeader) {
  TarqAddObject(lib, "scenario", "S2");
  // The column headed 2 comes first, so 20 goes to scenario 2 and 10 to scenario 1. Written again,
  // the scenarios stand in rising order and the row becomes 10 20; taking columns by position
  // would have kept 20 10.
  read("reservoir", "Upper", "inflow", "{'" + ScenarioHeaderKey() + "': '2 1', '2024-01-01 00:00:00': '20 10'}");
  EXPECT_EQ(yaml_content(emitted(reservoir, "reservoir", "inflow", true)),
            "{" + ScenarioHeaderKey() + ":  1  2,2024-01-01 00:00:00: 10 20,}");
  // The headers fail in different ways: one names scenario 1 twice, one names a third scenario in
  // a model of two, and the others hold words that are not whole numbers.
  for (const char* header : {"1 1", "1 3", "a b", "01 2x"}) {
    EXPECT_EQ(read_fault("reservoir", "Upper", "inflow",
                         "{'" + ScenarioHeaderKey() + "': '" + header + "', '2024-01-01 00:00:00': '20 10'}"),
              std::string("YAML model issue: The scenario header of \"inflow\" of reservoir \"Upper\" names the "
                          "scenarios \"") +
                  header + "\": a table of 2 columns names each of the scenarios 1 to 2 once, one per column")
        << header;
  }
}

TEST_F(YamlAttributeReading, ShapeKeyAndValueFaultsNameWhereTheyStand) {
  struct Case {
    const char* type;
    const char* object;
    const char* attribute;
    const char* text;
    const char* message;
  };
  // Faults come from three stages, which the messages reflect: the shape and keys of the node, the
  // parsing of a value, and the library's refusal when the value is set. A list element is named
  // by its position counted from 0, so key "1" is the second curve. The last case parses well as a
  // table of two columns and fails only because the model has one scenario.
  const std::vector<Case> cases = {
      {"reservoir", "Upper", "vol_head", "[1, 2]",
       "YAML model issue: Value unpacking error, key \"vol_head\" under \"reservoir\"->\"Upper\" should contain a "
       "Map"},
      {"generator", "Station_G1", "turb_eff_curves", "{ref: 1}",
       "YAML model issue: Value unpacking error, key \"turb_eff_curves\" under \"generator\"->\"Station_G1\" should "
       "contain a List"},
      {"generator", "Station_G1", "turb_eff_curves", "[{ref: 1, x: [1], y: [2]}, [1]]",
       "YAML model issue: Value unpacking error, key \"1\" under \"generator\"->\"Station_G1\"->\"turb_eff_curves\" "
       "should contain a Map"},
      {"reservoir", "Upper", "vol_head", "{x: [0], y: [1]}",
       "YAML model issue: Missing key \"ref\" under \"reservoir\"->\"Upper\"->\"vol_head\""},
      {"generator", "Station_G1", "best_profit_p", "[{x: [0], y: [1]}]", "no exception"},  // output: passed over
      // Internal settings never appear in a written document; one written by
      // hand would change nothing.
      {"global_settings", "global_settings", "pq_upper_convex_flag", "0",
       "YAML model issue: Attribute pq_upper_convex_flag of global_settings global_settings is internal to the "
       "library; a model cannot set it"},
      {"generator", "Station_G1", "penstock", "1.5",
       "YAML model issue: Parsing error, in value of \"penstock\" under \"generator\"->\"Station_G1\" should contain "
       "a whole number\nFound : \"1.5\""},
      {"plant", "Station", "main_loss", "[0.1, a]",
       "YAML model issue: Parsing error, in value of \"main_loss\" under \"plant\"->\"Station\" should contain a "
       "list of numbers\nFound : \"{ 0.1, a }\""},
      {"reservoir", "Upper", "nope", "1",
       "Unknown attribute: \"nope\" for object type \"reservoir\", given for reservoir \"Upper\""},
      {"reservoir", "Nobody", "max_vol", "1", "Unknown object: \"Nobody\" (type \"reservoir\")"},
      {"reservoir", "Upper", "vol_head", "{ref: 0, x: [], y: []}",
       "Unable to set attribute vol_head for reservoir Upper: the value is empty"},
      {"reservoir", "Upper", "inflow", "{'         Scenario #': '1 2', '2024-01-01 00:00:00': '1 2'}",
       "Unable to set attribute inflow for reservoir Upper: Could not set attribute inflow on object reservoir. 2 "
       "value rows were given for a model of 1 scenarios."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_fault(c.type, c.object, c.attribute, c.text), c.message) << c.attribute << ": " << c.text;
  }
}

TEST_F(YamlAttributeReading, OutputAttributesAreSetOnlyInOnlineOptimisation) {
  const std::string curves = "[{time: '2024-01-01 02:00:00', x: [0, 1], y: [2, 3]}]";
  // Without online optimisation the value is passed over with no exception and nothing is stored,
  // so an earlier result file does not stop a model from loading.
  read("generator", "Station_G1", "best_profit_p", curves);
  EXPECT_FALSE(emitted(generator, "generator", "best_profit_p").IsDefined());
  ASSERT_TRUE(TarqExecuteCommand(lib, "activate online_optimization /on"));
  read("generator", "Station_G1", "best_profit_p", curves);
  EXPECT_EQ(yaml_content(emitted(generator, "generator", "best_profit_p")), yaml_content(YAML::Load(curves)));
  // Once the attribute is really read, its time is parsed too, and a date without a time of day is
  // refused.
  EXPECT_THROW(read("generator", "Station_G1", "best_profit_p", "[{time: '2024-01-01', x: [0], y: [2]}]"),
               TarqTimeDetail::ParseTimeException);
}

// The two lists of a curve or an "sy" value pair their values one to one:
// lists of other lengths are refused, either one the longer.
TEST_F(YamlAttributeReading, ListsOfUnequalLengthAreRefused) {
  struct Case {
    const char* type;
    const char* object;
    const char* attribute;
    const char* value;
    const char* lists;  // what the message says of the two lists; "..." is the place
  };
  const Case cases[] = {
      {"reservoir", "Upper", "vol_head", "{ref: 0, x: [0, 12], y: [90]}",
       "List \"y\" ... holds 1 values, but \"x\" holds 2"},
      {"generator", "Station_G1", "turb_eff_curves", "[{ref: 1, x: [1, 2, 3], y: [2]}]",
       "List \"y\" ... holds 1 values, but \"x\" holds 3"},
      {"busbar", "Bus", "ptdf", "{s: [a], y: [1, 2]}", "List \"s\" ... holds 1 values, but \"y\" holds 2"},
      {"reservoir", "Upper", "vol_head", "{ref: 0, x: [0], y: [90, 100]}",
       "List \"y\" ... holds 2 values, but \"x\" holds 1"},
      {"busbar", "Bus", "ptdf", "{s: [a, b], y: [1]}", "List \"s\" ... holds 2 values, but \"y\" holds 1"},
  };
  for (const Case& c : cases) {
    // The three dots are a placeholder for the path built from the case. Each text in the table
    // must contain them, because replace throws when find returns no position.
    std::string expected = c.lists;
    expected.replace(expected.find("..."), 3,
                     fmt::format("under \"{:s}\"->\"{:s}\"->\"{:s}\"", c.type, c.object, c.attribute));
    EXPECT_EQ(read_fault(c.type, c.object, c.attribute, c.value),
              "YAML model issue: " + expected + "; the two lists pair their values one to one");
  }
  // Two of the refused values were meant for this curve, one with each list the longer, and
  // neither has left a shortened curve behind.
  EXPECT_FALSE(emitted(reservoir, "reservoir", "vol_head").IsDefined());
}
