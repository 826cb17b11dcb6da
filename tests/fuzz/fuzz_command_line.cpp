// Fuzz target of the command-line reader: every input is one command line,
// given to a fresh handle as a host gives it. An input that ends with the
// line "start sim 1" gives its line to a handle holding the small-watercourse
// example and then runs it through the solver plug-in (fuzz_handle.h). The
// runs start in a folder of their own (scripts/fuzz.sh), since commands may
// write files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "include/tarq_yaml.h"
#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool run = tarq_fuzz::cut_run_line(input);
  // A C string ends at its first NUL: the line is the text before it.
  const std::string line(input);
  tarq_fuzz::with_fresh_handle([&](TarqSystem* lib) {
    if (run) {
      tarq_fuzz::allow_run(lib);
      TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/small_watercourse.yaml", true);
    }
    TarqExecuteCommand(lib, line.c_str());
    if (run) tarq_fuzz::run_once(lib);
  });
  return 0;
}
