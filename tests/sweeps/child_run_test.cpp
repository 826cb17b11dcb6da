// The child process a check's variant runs in: whatever the library does
// there, the sweep sees how it ended and what it printed.
#include "tests/sweeps/child_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(ChildRun, HandsBackTheTextAndWhatWasPrinted) {
  const tarq_test::TempDir folder;
  const sweeps::ChildRun run = sweeps::run_in_child(folder.path().string(), 30, [] {
    // Output to a file is buffered, so this line arrives only if the child flushes before it
    // leaves through _exit.
    std::printf("WARNING: 1231\n");
    std::cerr << "ERROR: 1418\n";
    return std::string("read yaml\tok");
  });
  EXPECT_TRUE(run.finished) << run.how_ended;
  EXPECT_EQ(run.text, "read yaml\tok");
  EXPECT_EQ(run.out, "WARNING: 1231\n");
  EXPECT_EQ(run.err, "ERROR: 1418\n");
}

// Each body runs with a limit of one second, which only the sleeping one outlasts.
TEST(ChildRun, ACrashAThrowAndAHangEndTheChildNotTheSweep) {
  const tarq_test::TempDir folder;
  struct Case {
    const char* what;
    std::string (*body)();
    const char* ended;
  };
  const Case cases[] = {
      {"crash",
       [] {
         // Ends the child here; the return after it only gives the lambda the std::string result
         // that the body pointer needs.
         std::abort();
         return std::string("after");
       },
       "killed by signal 6"},
      {"throw", []() -> std::string { throw std::runtime_error("no model"); }, "the check's body threw: no model"},
      {"hang",
       [] {
         ::sleep(30);
         return std::string("late");
       },
       "no end within 1 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sweeps::ChildRun run = sweeps::run_in_child(folder.path().string(), 1, c.body);
    EXPECT_FALSE(run.finished);
    // Holds for the throw as well: its message goes to how_ended, not to text.
    EXPECT_EQ(run.text, "");
    // A search and not an equality, because the crash's text goes on with the signal's description
    // in brackets.
    EXPECT_NE(run.how_ended.find(c.ended), std::string::npos) << run.how_ended;
  }
}

TEST(ChildRun, FindsTheSanitizersReportAmongTheLibrarysLines) {
  // The first line holds "ERROR" but neither "Sanitizer" nor "runtime error:", so the search
  // passes over it and returns the second, without its line break.
  EXPECT_EQ(sweeps::sanitizer_report_line("ERROR: 1418\n==12==ERROR: AddressSanitizer: heap-buffer-overflow\n"),
            "==12==ERROR: AddressSanitizer: heap-buffer-overflow");
  EXPECT_EQ(sweeps::sanitizer_report_line("x.cpp:3:5: runtime error: signed integer overflow\n"),
            "x.cpp:3:5: runtime error: signed integer overflow");
  EXPECT_EQ(sweeps::sanitizer_report_line("DIAGNOSIS ERROR: 3535\nWARNING: 1231\n"), "");
}

}  // namespace
