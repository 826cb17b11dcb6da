// A piece of a sweep's check run in a child process of its own, so that a
// model that crashes the library, trips a sanitizer, leaks or never ends is
// a fault of that model, named with its seed, and not the end of the sweep.
// The child's standard output and error go to files, so that what the
// library printed (its numbered warnings and errors, a sanitizer's report)
// comes back to the parent whole.
#pragma once

#include <functional>
#include <string>

namespace sweeps {

struct ChildRun {
  // True when the body returned and the child exited normally with no leak.
  bool finished = false;
  // How the child ended when it did not finish: "killed by signal 11
  // (Segmentation fault)", "exit code 1", "no end within 60 s", "leaked
  // memory".
  std::string how_ended;
  std::string text;  // what the body returned (empty when it did not return)
  std::string out;   // everything the child wrote to standard output
  std::string err;   // everything the child wrote to standard error
};

// Forks; the child works in `folder` (which must exist), with its standard
// output and error sent to files there, runs `body` and hands its text back.
// The child is killed after `timeout_seconds`. Under the address sanitizer
// the child looks for leaks before it ends. A body that throws counts as not
// finished, its exception named in `how_ended`.
ChildRun run_in_child(const std::string &folder, int timeout_seconds, const std::function<std::string()> &body);

// The first line of `text` that a sanitizer wrote ("==12==ERROR:
// AddressSanitizer: ...", "x.cpp:3:5: runtime error: ..."), or empty.
std::string sanitizer_report_line(const std::string &text);

}  // namespace sweeps
