// The period-block writers put each interval's value from the model step
// that holds the interval's start: an interval that begins where a step
// ends takes the value of the step that begins there.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/values/time_series.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

class PeriodBlockWriters : public AsciiReaderTest {
 protected:
  void SetUp() override { ASSERT_EQ(read(time_section()), 0); }

  // One value per hour of the axis: 4 for the first six hours, 6 for the
  // next six, 8 after that.
  static TimeSeries stepped_series() {
    TimeSeries series(1, 0, 0, "20240101000000000", 4, 0, kInterpolateHoldPrevious, 101, 24, false);
    for (int t = 0; t < 24; ++t) series.set_point(t, 0, t, t < 6 ? 4.0 : t < 12 ? 6.0 : 8.0);
    return series;
  }

  static std::string written(const std::function<void(std::FILE*)>& write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  }
};

TEST_F(PeriodBlockWriters, EachIntervalTakesTheValueOfTheStepItStartsIn) {
  const TimeSeries series = stepped_series();
  const TimeIntervalList intervals{{"20240101000000000", "20240101060000000", "20240101120000000"},
                                   {"20240101060000000", "20240101120000000", "20240101130000000"}};
  struct Case {
    const char* writer;
    std::function<void(std::FILE*)> write;
    std::string rows;
  };
  const Case cases[] = {
      {"interval period block",
       [&](std::FILE* file) { write_interval_period_block(sys(), file, series, " ", intervals, 0); },
       "20240101000000000 20240101060000000      4.000 \n"
       "20240101060000000 20240101120000000      6.000 \n"
       "20240101120000000 20240101130000000      8.000 \n"},
      {"interval TXY block",
       [&](std::FILE* file) { write_interval_txy_block(sys(), file, series, " ", intervals, 0); },
       "20240101000000000      4.000 \n"
       "20240101060000000      6.000 \n"
       "20240101120000000      8.000 \n"
       "20240101130000000     -1.000 \n"},
  };
  for (const Case& c : cases) {
    const std::string text = written(c.write);
    EXPECT_NE(text.find("#            Time;      f(t);\n" + c.rows), std::string::npos) << c.writer << "\n" << text;
  }
}

// The plain period block writes a series' own points as periods.
TEST_F(PeriodBlockWriters, APeriodBlockWritesEachPointUntilTheNext) {
  TimeSeries series(1, 3, 0, "20240101000000000", 4, 0, kInterpolateHoldPrevious, 101, 3, false);
  series.set_point(0, 0, 0, 4.0);
  series.set_point(1, 0, 6, 6.0);
  series.set_point(2, 0, 12, -1.0);
  const std::string text = written([&](std::FILE* file) { write_period_block(file, series, " ", 0); });
  EXPECT_NE(text.find("20240101000000000 20240101060000000      4.000 \n"
                      "20240101060000000 20240101120000000      6.000 \n"),
            std::string::npos)
      << text;
}

}  // namespace
