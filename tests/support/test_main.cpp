// Test main: every test process runs in a temporary working folder of its own,
// removed afterwards, so log files the library writes never collide.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Static, so that a death-test child that ends with exit() removes its
  // own folder as well.
  static tarq_test::TempDir work;
  static tarq_test::ScopedCwd cwd(work.path());
  return RUN_ALL_TESTS();
}
