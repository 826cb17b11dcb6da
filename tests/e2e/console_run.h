// A command file run as the host runs it, with what it prints kept: the
// console's information (standard output) and its warnings and errors
// (standard error) go to files in the working folder for the run, and the
// numbered warning and error lines come back (those of standard output,
// then those of standard error), so that an example's test can say which
// ones a user sees.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "include/tarq_command_file.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"

namespace e2e {

struct ConsoleRun {
  int status = 0;                    // the worst status of the lines run
  std::vector<std::string> flagged;    // "DIAGNOSIS WARNING: 3203", "ERROR: 1406", ...
};

// Runs the command file at `path` on `lib` (a handle whose console is on).
inline ConsoleRun run_on_console(TarqSystem* lib, const std::string& path) {
  ConsoleRun run;
  {
    const tarq_test::ScopedStreamRedirect out(stdout, "console_out.txt", "w");
    const tarq_test::ScopedStreamRedirect err(stderr, "console_err.txt", "w");
    run.status = TarqRunCommandFile(lib, path.c_str());
  }
  for (const char* file : {"console_out.txt", "console_err.txt"}) {
    std::istringstream lines(tarq_test::read_file(file));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos) {
        run.flagged.push_back(line);
      }
    }
  }
  return run;
}

}  // namespace e2e
