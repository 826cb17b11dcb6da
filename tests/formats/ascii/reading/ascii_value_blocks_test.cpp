// Value blocks of the ASCII model format: number words and line tests, TXY
// and XY blocks read from the model text, and what the block writers write
// reading back equal.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/settings/keywords.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_value_blocks.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "include/tarq_yaml.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

TEST(AsciiNumberSyntax, SpecialWordsAndNumbers) {
  // clang-format off
  const struct {
    const char* word;
    double value;
  } cases[] = {
      {"NaN",   1e40},
      {"max",   1e42},
      {"min",   1e43},
      {"best",  1e41},
      {"Max",   1e40},  // no special word and no number
      {"abc",   1e40},
      {"+2.5",  2.5},
      {"-3e2",  -300.0},
      {"12abc", 12.0},
  };
  // clang-format on
  for (const auto& c : cases) {
    int error = 7;
    EXPECT_EQ(parse_number_word(c.word, error), c.value) << c.word;
    EXPECT_EQ(error, 0);
  }
}

TEST(AsciiNumberSyntax, LineTests) {
  // clang-format off
  const struct {
    const char* line;
    bool data_line;
    bool number;
  } cases[] = {
      {"20240101000000000 10\n",  true,  true},
      {"1;2\n",                   true,  true},
      {"1,2\n",                   true,  true},
      {"\t1\t2\n",                true,  true},
      {"0 max\n",                 true,  true},
      {"5\n",                     false, true},   // one number ends a block
      {"RESERVOIR max_vol L\n",   false, false},
      {"1 2 x\n",                 true,  true},   // 'x' is a number character ...
      {"1 2 R\n",                 false, true},   // ... 'R' is not
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(is_data_line(c.line), c.data_line) << c.line;
    EXPECT_EQ(has_number(c.line), c.number) << c.line;
  }
}

class AsciiBlocks : public AsciiReaderTest {
 protected:
  // Reads one TXY block of the text as a whole series.
  std::unique_ptr<TimeSeries> read_series(const std::string& text, BlockResult* result = nullptr) {
    TarqSetAsciiFileString(lib, text.c_str());
    AsciiInput input(sys(), nullptr);
    std::unique_ptr<TimeSeries> series;
    const BlockResult read = read_timeseries_data(input, series, false, 0);
    if (result != nullptr) *result = read;
    return series;
  }
};

TEST_F(AsciiBlocks, PointsGrowPastTheHeaderCount) {
  std::string text = "0 0 MIDNIGHT HOUR 0 -1 MW 1\n";
  for (int i = 0; i < 30; ++i) text += std::to_string(i) + " " + std::to_string(i * 2) + "\n";
  BlockResult result;
  const auto series = read_series(text, &result);
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->point_count(), 30);
  EXPECT_EQ(series->offset(29), 29);
  EXPECT_EQ(series->get_value(29, 0), 58.0);
  EXPECT_EQ(result.errors, 0);
}

// A header claiming far more points than the block holds sizes nothing by
// its count: the series holds the lines there are.
TEST_F(AsciiBlocks, AHeaderCountBeyondTheBlockReservesNothingForIt) {
  const auto series = read_series("0 0 MIDNIGHT HOUR 0 -1 MW 2147483647\n0 1\n1 2\n");
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->point_count(), 2);
  EXPECT_EQ(series->get_value(1, 0), 2.0);
}

TEST_F(AsciiBlocks, SpecialWordsAndOneNumberLineEndTheBlock) {
  // ',' is the decimal comma here: "5,5" is one number.
  TarqSetAsciiFileString(lib, "0 0 MIDNIGHT HOUR 0 -1 MW 2\n0 NaN\n1;max\n2 min\n3\tbest\n4 ax\n5,5\nnext\n");
  AsciiInput input(sys(), nullptr);
  std::unique_ptr<TimeSeries> series;
  read_timeseries_data(input, series, false, 0);
  ASSERT_EQ(series->point_count(), 5);
  const double expected[] = {1e40, 1e42, 1e43, 1e41, 1e40};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(series->get_value(i, 0), expected[i]) << i;
  EXPECT_STREQ(input.next(), "5.5\n") << "the line that ended the block is given back";
}

// The header's count only sizes the series: a count of 0 (or below) reads
// the point lines like any other, with no message and nothing pending.
TEST_F(AsciiBlocks, ACountOfZeroOrBelowReadsThePointsThatFollow) {
  for (const char* count : {"0", "-3"}) {
    BlockResult result;
    const auto series = read_series(std::string("0 0 MIDNIGHT HOUR 0 -1 MW ") + count + "\n0 1\n2 5\n", &result);
    ASSERT_NE(series, nullptr) << count;
    ASSERT_EQ(series->point_count(), 2) << count;
    EXPECT_EQ(series->get_value(1, 0), 5.0) << count;
    EXPECT_EQ(result.status, 0) << count;
    EXPECT_EQ(TARQ_mess_pending_number(sys()), 0) << count;
  }
  EXPECT_TRUE(printed(1409).empty());
}

TEST_F(AsciiBlocks, BadStartTexts) {
  BlockResult result;
  read_series("0 0 TOMORROW HOUR 0 -1 MW 1\n0 1\n", &result);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(printed(3491).back(), "TXY start time must be digit string or MIDNIGHT. TOMORROW given.\n");
  read_series("0 0 202401010000000000000 HOUR 0 -1 MW 1\n", &result);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(printed(3535).back(), "TXY time text 202401010000000000000 is longer than 19 characters.\n");
}

TEST_F(AsciiBlocks, SeriesBeforeTheTimeDefinitionIsRefused) {
  ASSERT_FALSE(read_text("RESERVOIR inflow Lake\n0 0 20240101000000000 HOUR 0 -1 M3/S 1\n20240101000000000 10\n"));
  EXPECT_EQ(printed(3493).size(), 1u);
  bool found = false;
  EXPECT_EQ(lib->GetTxyValue(*object("reservoir", "Lake"), attribute("reservoir", "inflow"), found), nullptr);
}

TEST_F(AsciiBlocks, SeriesThatBuildsTheAxisIsFittedToIt) {
  // No time-resolution block: the first series builds the axis from the
  // horizon and is put on it like any later series.
  ASSERT_TRUE(read_text("OPTIMIZATION time\n20240101000000000 20240102000000000\n"
                        "RESERVOIR inflow Lake\n0 0 MIDNIGHT HOUR 0 -1 M3/S 2\n0 10\n6 20\n"));
  ASSERT_NE(sys()->time_resolution, nullptr);
  EXPECT_EQ(sys()->time_resolution->step_count, 24);
  bool found = false;
  const TimeSeries* inflow = lib->GetTxyValue(*object("reservoir", "Lake"), attribute("reservoir", "inflow"), found);
  ASSERT_NE(inflow, nullptr);
  EXPECT_EQ(inflow->point_count(), 25);
  EXPECT_EQ(inflow->get_value(5, 0), 10.0);
  EXPECT_EQ(inflow->get_value(6, 0), 20.0);
  EXPECT_EQ(sys()->settings->time_resolution->point_count(), 1) << "the time resolution itself stays as written";
}

// A series that is not cyclic (period 0) holds its last point to the end of
// the horizon, in the ASCII format as in a YAML document: both give the same
// series on the model's steps.
TEST_F(AsciiBlocks, ANonCyclicSeriesHoldsItsLastPointAsInYaml) {
  ASSERT_TRUE(read_text(time_section() +
                        "RESERVOIR inflow Lake\n0 0 20240101000000000 HOUR 0 -1 M3/S 2\n"
                        "20240101000000000 10\n20240101060000000 20\n"
                        "RESERVOIR inflow Midnight\n0 0 MIDNIGHT HOUR 0 -1 M3/S 2\n0 10\n6 20\n"));
  TarqSystem* yaml = TarqInit(true, false);
  TarqYaml::LoadFromString(yaml,
                           "time: {starttime: \"2024-01-01 00:00:00\", endtime: \"2024-01-02 00:00:00\", "
                           "timeunit: hour}\n"
                           "model: {reservoir: {Lake: {inflow: {\"2024-01-01 00:00:00\": 10, "
                           "\"2024-01-01 06:00:00\": 20}}}}\n",
                           true);
  bool found = false;
  const TimeSeries* from_yaml = yaml->GetTxyValue(*yaml->FindObjectIndex(*yaml->FindObjectTypeIndex("reservoir"), "Lake"),
                                                  attribute("reservoir", "inflow"), found);
  ASSERT_NE(from_yaml, nullptr);
  for (const char* name : {"Lake", "Midnight"}) {
    const TimeSeries* from_ascii = lib->GetTxyValue(*object("reservoir", name), attribute("reservoir", "inflow"), found);
    ASSERT_NE(from_ascii, nullptr) << name;
    ASSERT_EQ(from_ascii->point_count(), from_yaml->point_count()) << name;
    for (int t = 0; t < from_yaml->point_count(); ++t) {
      EXPECT_EQ(from_ascii->get_value(t, 0), from_yaml->get_value(t, 0)) << name << " step " << t;
    }
    EXPECT_EQ(from_ascii->get_value(23, 0), 20.0) << name;
  }
  TarqFree(yaml);
}

TEST_F(AsciiBlocks, WrittenBlocksReadBackEqual) {
  ASSERT_TRUE(read_text(time_section()));
  char mw[] = "MW";
  char mm3[] = "MM3";
  char meter[] = "METER";
  TimeSeries series(1, 3, 4, "20240101000000000", 4, 0, -1, TARQ_unit_code(mw), 3, false);
  const int offsets[] = {0, 2, 7};
  const double values[] = {1.25, 1e40, -3.5};
  series.set_offsets(3, offsets);
  series.set_first_row_values(3, values);
  const XY curve(std::vector<double>{0, 40, 100}, std::vector<double>{90, 95.125, 100}, TARQ_unit_code(mm3),
                 TARQ_unit_code(meter), 85.0);

  const std::string path = dir_.file("blocks.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  write_txy_block(file, series, " ", 0);
  write_xy_block(file, curve, " ");
  std::fclose(file);

  TarqSetAsciiFileString(lib, tarq_test::read_file(path).c_str());
  AsciiInput input(sys(), nullptr);
  std::unique_ptr<TimeSeries> read_back;
  EXPECT_EQ(read_timeseries_data(input, read_back, false, 0).errors, 0);
  const std::unique_ptr<XY> curve_back = read_xy_block(input);
  ASSERT_NE(read_back, nullptr);
  EXPECT_TRUE(read_back->equals(series));
  ASSERT_NE(curve_back, nullptr);
  EXPECT_EQ(curve_back->x(), curve.x());
  EXPECT_EQ(curve_back->y(), curve.y());
  EXPECT_EQ(curve_back->reference_value(), 85.0);
  EXPECT_EQ(curve_back->x_unit(), curve.x_unit());
  EXPECT_EQ(curve_back->y_unit(), curve.y_unit());
}

}  // namespace
