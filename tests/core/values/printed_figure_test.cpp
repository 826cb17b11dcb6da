// The one rule of every printed number: digits all zero carry no minus
// sign, in the printf and the fmt forms alike, and nothing but numbers is
// touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "core/values/printed_figure.h"

namespace {

struct FigureCase {
  const char* format;
  double value;
  const char* printed;
};

TEST(PrintedFigure, ANumberThatPrintsAsZeroHasNoSign) {
  const FigureCase cases[] = {
      {"%7.2f", -0.001, "   0.00"},  {"%7.2f", -0.0, "   0.00"},    {"%.2f", -0.004, "0.00"},
      {"%7.2f", -0.006, "  -0.01"},  {"%10.3lf", -1e-9, "     0.000"}, {"%g", -0.0, "0"},
      {"%.14g", -0.0, "0"},          {"%e", -0.0, "0.000000e+00"}, {"%-7.2f|", -0.001, "0.00   |"},
      {"%+.1f", -0.01, "+0.0"},      {"%3.0f", -0.4, "  0"},        {"%f", -12.5, "-12.500000"},
      {"%g", -1e-300, "-1e-300"},    {"%.17g", -0.0, "0"},          {"%a", -0.0, "0x0p+0"},
  };
  for (const FigureCase& c : cases) {
    EXPECT_EQ(TARQ_format_figures(c.format, c.value), c.printed) << c.format << " " << c.value;
  }
}

// Texts, integers and the other conversions pass as printf gives them; a
// name that looks like a negative zero is no number and keeps its sign.
TEST(PrintedFigure, OnlyFloatingPointConversionsFollowTheRule) {
  EXPECT_EQ(TARQ_format_figures("%s;%d;%5.1f;%s", "Gate-0.0", -0, -0.02, "-0"), "Gate-0.0;0;  0.0;-0");
  EXPECT_EQ(TARQ_format_figures("%s;%d;%5.1f", "Gate", -3, -0.04), "Gate;-3;  0.0");
  EXPECT_EQ(TARQ_format_figures("%*.*f|%-*s|%%|%ld|%zu|%c", 8, 3, -0.0001, 4, "ab", -7L, std::size_t{9}, 'x'),
            "   0.000|ab  |%|-7|9|x");
  EXPECT_EQ(TARQ_format_figures("%lld %llu %x %o %p", -5LL, 5ULL, 255U, 8U, nullptr),
            fmt::format("-5 5 ff 10 {}", "(nil)"));
}

TEST(PrintedFigure, FprintfWritesTheSameText) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(TARQ_fprintf(file, "%14.2f;%s\n", -0.001, "x"), 17);
  std::rewind(file);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "          0.00;x\n");
  std::fclose(file);
}

TEST(PrintedFigure, FmtWritersPrintByTheRule) {
  EXPECT_EQ(fmt::format("{:f}\t{:11.6f}|{:7.0f}", TARQ_figure(-1e-9), TARQ_figure(-0.0), TARQ_figure(-0.2)),
            "0.000000\t   0.000000|      0");
  EXPECT_EQ(fmt::format("{:.2f}", TARQ_figure(-3.25)), "-3.25");
  std::string text;
  TARQ_append_figures(text, "<p>{:f}</p><n>{:d}</n><s>{:s}</s>", -0.0000001, -2, "a");
  EXPECT_EQ(text, "<p>0.000000</p><n>-2</n><s>a</s>");
}

}  // namespace
