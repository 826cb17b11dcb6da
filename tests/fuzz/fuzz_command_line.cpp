// Fuzz target of the command-line reader: every input is one command line,
// given to a fresh handle as a host gives it. The runs start in a folder of
// their own (scripts/fuzz.sh), since commands may write files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A C string ends at its first NUL: the line is the text before it.
  const std::string line(reinterpret_cast<const char*>(data), size);
  tarq_fuzz::with_fresh_handle([&](TarqSystem* lib) { TarqExecuteCommand(lib, line.c_str()); });
  return 0;
}
