// Runs a piece of test code in a child process whose locale uses a decimal
// comma, so a test can show that number conversions do not follow the host's
// locale. The child is forked: the parent's global locale, option stores and
// open files stay as they are whatever the code does.
#pragma once

#include <functional>
#include <string>

namespace tarq_test {

// The locale the tests use; scripts/setup.sh generates it.
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

struct ChildOutcome {
  // False when the child could not switch to the locale (not generated on
  // this machine); `text` then names the locale.
  bool locale_set = false;
  // False when the child died or exited without handing back a result.
  bool finished = false;
  // What the code returned, or a description of the failure.
  std::string text;
};

// Forks; the child sets `locale_name` as its C locale (setlocale LC_ALL) and
// its global C++ locale, runs `body` and hands its text back through a pipe.
// A `body` that throws hands back "exception: " and the exception's text.
ChildOutcome run_in_locale(const std::string& locale_name, const std::function<std::string()>& body);

// The same with the decimal-comma locale.
inline ChildOutcome run_in_decimal_comma_locale(const std::function<std::string()>& body) {
  return run_in_locale(kDecimalCommaLocale, body);
}

}  // namespace tarq_test
