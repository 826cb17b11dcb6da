// TarqCoreException: formatting of its text and catching as runtime_error.
#include <gtest/gtest.h>

#include "core/tarq_core_exception.h"

// Checks that the exception fills its brace placeholders on construction, so what() returns the
// finished text, and that a handler for the standard base type sees it too.
TEST(CoreException, FormatsIntegerFields) {
  TarqCoreException e("Index {:d} out of bounds for XYT with {:d} XYs", 5, 3);
  EXPECT_STREQ(e.what(), "Index 5 out of bounds for XYT with 3 XYs");
}

TEST(CoreException, FixedFieldShowsSixDecimals) {
  TarqCoreException e("No XY curves found above or below ref value {:f}", 2.5);
  EXPECT_STREQ(e.what(), "No XY curves found above or below ref value 2.500000");
}

TEST(CoreException, CaughtAsRuntimeErrorWithSameText) {
  try {
    // {:s} has to accept a std::string and a string literal alike.
    throw TarqCoreException("Unknown object type {:s} for attribute type {:s}", std::string("Reservoir"), "max_vol");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown object type Reservoir for attribute type max_vol");
    // Leaves before the FAIL below.
    return;
  }
  FAIL() << "not caught as std::runtime_error";
}
