// Test main: every test process runs in a temporary working folder of its own,
// removed afterwards, so log files the library writes never collide.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tarq_test::TempDir work;
  tarq_test::ScopedCwd cwd(work.path());
  return RUN_ALL_TESTS();
}
