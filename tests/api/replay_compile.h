// Compiling and running a recorded replay program: the program is built with
// the project's compiler against the public header and linked with the
// library just built.
#pragma once

#include <cstdlib>
#include <string>

namespace tarq_test {

// Runs a shell command; its standard error is kept in `log` for the report.
inline int run(const std::string& command, const std::string& log) {
  return std::system((command + " 2> " + log).c_str());
}

inline std::string compile_command(const std::string& source, const std::string& program) {
  return std::string(TARQ_REPLAY_CXX) + " -std=c++20 " + TARQ_REPLAY_FLAGS + " -I" + TARQ_SOURCE_DIR + "/include -I" +
         TARQ_SOURCE_DIR + " " + source + " -o " + program + " -L" + TARQ_LIBRARY_DIR + " -ltarq -lfmt -Wl,-rpath," +
         TARQ_LIBRARY_DIR;
}

}  // namespace tarq_test
