// What the fuzz targets share: a fresh handle per input, silent on the
// console and without a log file, so that one input cannot change what the
// next one meets, and the faults of an input that the library reports by
// exception are answers, not findings. Anything else that leaves a call (a
// crash, a sanitizer report, an exception of another kind, a hang) is one.
// Each handle allows time axes of at most kFuzzMaxTimeSteps steps: a typo
// year gives a horizon of centuries that the default cap still admits and
// that takes minutes to build under the sanitizers, which is no fault; with
// the lower cap such inputs exercise the refusal instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace tarq_fuzz {

inline constexpr int64_t kFuzzMaxTimeSteps = 100'000;

template <typename Call>
void with_fresh_handle(Call&& call) {
  TarqSystem* lib = TarqInit(true, true);
  lib->core->settings->max_time_steps = kFuzzMaxTimeSteps;
  try {
    call(lib);
  } catch (const std::exception&) {
    // A refusal of the input, reported as the interface reports it.
  }
  TarqFree(lib);
}

// Writes the input to `path` in the run folder; false when that fails, and
// the input is then skipped.
inline bool write_input_file(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace tarq_fuzz
