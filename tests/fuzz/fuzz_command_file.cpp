// Fuzz target of the command-file reader: every input is the content of a
// command file, run by a fresh handle as the host program runs one.
#include <cstddef>
#include <cstdint>

#include "include/tarq_command_file.h"
#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!tarq_fuzz::write_input_file("fuzz_input.cmd", data, size)) return 0;
  tarq_fuzz::with_fresh_handle([](TarqSystem* lib) { TarqRunCommandFile(lib, "fuzz_input.cmd"); });
  return 0;
}
