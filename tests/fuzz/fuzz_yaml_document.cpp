// Fuzz target of the YAML model reader: every input is one document, loaded
// into a fresh handle. Its commands are left out here (the command-line
// target runs commands), so that a document cannot reach files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "include/tarq_yaml.h"
#include "tests/fuzz/fuzz_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tarq_fuzz::with_fresh_handle([&](TarqSystem* lib) { TarqYaml::LoadFromString(lib, text, true); });
  return 0;
}
