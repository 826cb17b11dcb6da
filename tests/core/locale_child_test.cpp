// The child-process helper that locale tests rely on: the child really runs
// under the decimal-comma locale, the parent's locale is untouched, and what
// the child returns or throws comes back as text.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "tests/support/locale_child.h"

namespace {

std::string formatted_half() {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 0.5);
  return text;
}

TEST(LocaleChild, ChildFormatsWithDecimalCommaAndParentKeepsItsLocale) {
  const auto outcome = tarq_test::run_in_decimal_comma_locale(formatted_half);
  ASSERT_TRUE(outcome.locale_set) << outcome.text;
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "0,50");
  EXPECT_EQ(formatted_half(), "0.50");
}

TEST(LocaleChild, ExceptionOfTheBodyComesBackAsText) {
  const auto outcome = tarq_test::run_in_decimal_comma_locale(
      []() -> std::string { throw std::runtime_error("bad value"); });
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "exception: bad value");
}

TEST(LocaleChild, UnknownLocaleIsReportedNotRun) {
  bool ran = false;
  const auto outcome = tarq_test::run_in_locale("xx_NOWHERE.UTF-8", [&] {
    ran = true;
    return std::string("ran");
  });
  EXPECT_FALSE(outcome.locale_set);
  EXPECT_EQ(outcome.text, "locale xx_NOWHERE.UTF-8 is not available (scripts/setup.sh generates it)");
  EXPECT_FALSE(ran);
}

}  // namespace
