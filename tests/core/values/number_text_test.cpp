// The locale-free number readers: what reads as a number, what is no number
// and what is out of the target's range, for each reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/values/number_text.h"
#include "tests/support/locale_child.h"

namespace {

using S = NumberTextStatus;

// The value is compared for texts that read; for the other statuses it is a filler.
struct DoubleCase {
  std::string_view text;
  S status;
  double value;
};

// Blanks around the number and a single leading sign are accepted, but any other leftover
// character refuses the whole text, so "600s" does not read as 600. Hexadecimal works with a
// binary exponent: 0x1.8p1 is 1.5 * 2 = 3. The word inf is a number, while 1e999 is out of range,
// and so is 1e-400, which is too small for a double.
TEST(NumberText, DoubleReadsTheWholeTextOrNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const DoubleCase cases[] = {
      {"12.5", S::kRead, 12.5},    {"  -1e-3\t", S::kRead, -1e-3}, {"+.5", S::kRead, 0.5},
      {"7.", S::kRead, 7.0},       {"0x1.8p1", S::kRead, 3.0},     {"-0x10", S::kRead, -16.0},
      {"inf", S::kRead, inf},      {"-Infinity", S::kRead, -inf},  {"1e999", S::kOutOfRange, 0},
      {"1e-400", S::kOutOfRange, 0}, {"12,5", S::kNotANumber, 0},  {"600s", S::kNotANumber, 0},
      {"abc", S::kNotANumber, 0},  {"", S::kNotANumber, 0},        {"  ", S::kNotANumber, 0},
      {"+-1", S::kNotANumber, 0},  {"--1", S::kNotANumber, 0},     {"1 2", S::kNotANumber, 0},
      {"0x", S::kNotANumber, 0},
  };
  for (const DoubleCase& c : cases) {
    const NumberText<double> number = TARQ_number_double(c.text);
    EXPECT_EQ(number.status, c.status) << c.text;
    if (c.status == S::kRead) {
      EXPECT_EQ(number.value, c.value) << c.text;
    }
  }
  // NaN differs from itself, so an equality row in the table could not check it.
  EXPECT_TRUE(std::isnan(TARQ_number_double("nan").value));
  EXPECT_TRUE(TARQ_number_double("NaN").read());
}

// The range is that of float, not double: 1e39 lies above the largest float, about 3.4e38,
// although a double holds it.
TEST(NumberText, SingleIsReadAtSinglePrecision) {
  EXPECT_EQ(TARQ_number_single("12.3").value, 12.3F);
  EXPECT_EQ(TARQ_number_single("1e39").status, S::kOutOfRange);
  EXPECT_EQ(TARQ_number_single("1e38").status, S::kRead);
}

// One text goes through both integer readers: the plain one knows decimal digits, the other takes
// the base from the prefix, as in C literals.
struct IntCase {
  std::string_view text;
  S status;
  int plain;      // TARQ_number_int
  S base_status;  // TARQ_number_int_base
  int based;
};

// A leading zero divides the two readers: "010" is 10 for the plain one and 8 in octal, and "09"
// fails in octal because 9 is no octal digit. Too large values must be refused and not wrapped:
// 4294967298 is 2^32 + 2 and would turn into 2 if cut to 32 bits.
TEST(NumberText, IntegersRefuseWhatAnIntCannotHold) {
  // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int before the minus is applied.
  const IntCase cases[] = {
      {"42", S::kRead, 42, S::kRead, 42},
      {" -7 ", S::kRead, -7, S::kRead, -7},
      {"+3", S::kRead, 3, S::kRead, 3},
      {"010", S::kRead, 10, S::kRead, 8},
      {"0x10", S::kNotANumber, 0, S::kRead, 16},
      {"-0x10", S::kNotANumber, 0, S::kRead, -16},
      {"09", S::kRead, 9, S::kNotANumber, 0},
      {"0", S::kRead, 0, S::kRead, 0},
      {"2147483647", S::kRead, 2147483647, S::kRead, 2147483647},
      {"-2147483648", S::kRead, -2147483647 - 1, S::kRead, -2147483647 - 1},
      {"2147483648", S::kOutOfRange, 0, S::kOutOfRange, 0},
      {"99999999999", S::kOutOfRange, 0, S::kOutOfRange, 0},
      {"4294967298", S::kOutOfRange, 0, S::kOutOfRange, 0},
      {"0x1ffffffff", S::kNotANumber, 0, S::kOutOfRange, 0},
      {"99999999999999999999999", S::kOutOfRange, 0, S::kOutOfRange, 0},
      {"1.5", S::kNotANumber, 0, S::kNotANumber, 0},
      {"x1", S::kNotANumber, 0, S::kNotANumber, 0},
      {"-", S::kNotANumber, 0, S::kNotANumber, 0},
      {"+-2", S::kNotANumber, 0, S::kNotANumber, 0},
  };
  for (const IntCase& c : cases) {
    const NumberText<int> plain = TARQ_number_int(c.text);
    EXPECT_EQ(plain.status, c.status) << c.text;
    // The value has a meaning when the status says read, so the comparison waits for that.
    if (plain.read()) {
      EXPECT_EQ(plain.value, c.plain) << c.text;
    }
    const NumberText<int> based = TARQ_number_int_base(c.text);
    EXPECT_EQ(based.status, c.base_status) << c.text;
    if (based.read()) {
      EXPECT_EQ(based.value, c.based) << c.text;
    }
  }
}

// The locale is set in a child, which leaves the other tests' formatting alone. The lambda hands
// its findings back as one text: the comma in 1,000000 proves that the locale was in force, and
// the casts to int keep the other two figures free of it.
TEST(NumberText, DecimalPointHoldsUnderADecimalCommaLocale) {
  const auto outcome = tarq_test::run_in_decimal_comma_locale([] {
    return std::to_string(TARQ_number_double("0.01").value * 100) + " " +
           std::to_string(static_cast<int>(TARQ_number_single("12.5").value * 10)) + " " +
           std::to_string(static_cast<int>(TARQ_number_double("0,5").status));
  });
  // Without a finished child the text holds no result worth comparing, so the test stops here.
  ASSERT_TRUE(outcome.finished) << outcome.text;
  // std::to_string formats in the child's locale too: 1,000000.
  EXPECT_EQ(outcome.text, "1,000000 125 " + std::to_string(static_cast<int>(S::kNotANumber)));
}

}  // namespace
