// Fuzz target of the ASCII model reader: every input is the content of a
// model file, read by a fresh handle through "read model" as the host reads
// a file given on its command line.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!tarq_fuzz::write_input_file("fuzz_input.ascii", data, size)) return 0;
  tarq_fuzz::with_fresh_handle([](TarqSystem* lib) { TarqExecuteCommand(lib, "read model fuzz_input.ascii"); });
  return 0;
}
