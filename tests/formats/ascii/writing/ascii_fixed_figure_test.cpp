// The section writers' figures: the fixed-decimal text where it holds the
// value, otherwise the fewest digits that read back as the same value.
#include "formats/ascii/writing/ascii_fixed_figure.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(AsciiFixedFigure,
     KeepsTheFixedTextWhereItHoldsTheValueAndEveryDigitElsewhere) {
  struct Case {
    double value;
    int width;
    int decimals;
    const char *text;
  };
  const Case cases[] = {
      {1234.5, 12, 4, "   1234.5000"}, // what the decimals hold: as before
      {30.0, 0, 6, "30.000000"},
      {-2.25, 10, 3, "    -2.250"},
      {7.0 + 1.0 / 6.0, 12, 4,
       "7.166666666666667"},               // a start volume of more digits
      {0.000733333, 10, 6, "0.000733333"}, // a loss factor
      {1e-7, 10, 6, "     1e-07"},         // below the sixth decimal
      {0.1, 10, 3, "     0.100"},
      {-0.0, 10, 3, "     0.000"}, // no minus sign on a zero
      {-1e-9, 0, 6, "-1e-09"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = ascii_fixed_figure(c.value, c.width, c.decimals);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value);
  }
}

} // namespace
