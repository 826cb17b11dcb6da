// Version texts of libtarq_utility.
#include <gtest/gtest.h>

#include "utility/tarq_utility.h"

TEST(UtilityVersions, ArmadilloVersionIsItsOwnText) {
  EXPECT_FALSE(armadillo_version().empty());
  // Compares addresses, not contents: the global name and the namespaced one must reach the same
  // string object.
  EXPECT_EQ(&armadillo_version(), &tarq_utility::armadillo_version());  // one process-wide text
  EXPECT_NE(armadillo_version().find('.'), std::string::npos);
}

TEST(UtilityVersions, MklVersionSaysItIsAbsent) {
  EXPECT_NE(intel_mkl_version().find("not"), std::string::npos);
}
