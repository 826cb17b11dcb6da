// tarq: the command-line host of libtarq. It creates a handle through the
// exported interface, runs each command line given as an argument in order,
// and lets the library print its messages. It stops at the first command
// that fails (refused, reported an error status, or printed an error
// message) and then exits with status 1.
//
//   tarq "set timelimit 60" "set mipgap 0.01"
#include <cstdio>
#include <exception>

#include "tarq_lib_interface.h"

namespace {

bool error_printed = false;

void note_error(char* /*text*/) { error_printed = true; }

// Runs one command line; false when it failed.
bool run_command(TarqSystem* lib, const char* line) {
  try {
    const bool ran = TarqExecuteCommand(lib, line);
    return ran && !error_printed;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ERROR: %s\n", error.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s \"command line\" ...\n", argv[0]);
    return 2;
  }
  TarqRegisterErrorCallback(&note_error);
  TarqSystem* lib = nullptr;
  try {
    lib = TarqInit();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ERROR: %s\n", error.what());
    return 1;
  }
  int status = 0;
  for (int i = 1; i < argc && status == 0; ++i) {
    if (!run_command(lib, argv[i])) status = 1;
  }
  TarqFree(lib);
  return status;
}
