// Fuzz target of the YAML model reader: every input is one document, loaded
// into a fresh handle. Its commands are left out here (the command-line
// target runs commands), so that a document cannot reach files. A document
// followed by the line "start sim 1" is then run through the solver plug-in
// (fuzz_handle.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "include/tarq_yaml.h"
#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool run = tarq_fuzz::cut_run_line(text);
  tarq_fuzz::with_fresh_handle([&](TarqSystem* lib) {
    if (run) tarq_fuzz::allow_run(lib);
    TarqYaml::LoadFromString(lib, text, true);
    if (run) tarq_fuzz::run_once(lib);
  });
  return 0;
}
