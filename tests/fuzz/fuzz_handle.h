// What the fuzz targets share: a fresh handle per input, silent on the
// console and without a log file, so that one input cannot change what the
// next one meets, and the faults of an input that the library reports by
// exception are answers, not findings. Anything else that leaves a call (a
// crash, a sanitizer report, an exception of another kind, a hang) is one.
// Each handle allows time axes of at most kFuzzMaxTimeSteps steps: a typo
// year gives a horizon of centuries that the default cap still admits and
// that takes minutes to build under the sanitizers, which is no fault; with
// the lower cap such inputs exercise the refusal instead.
// An input may end with the line "start sim 1": then the handle may find the
// solver plug-in built beside the library (TARQ_PLUGIN_DIR), its horizon is
// capped at kRunMaxTimeSteps so that a sanitized build and solve stay short,
// and after the rest of the input it runs one iteration with the solver held
// to kRunSeconds, whatever the input set (libFuzzer's own time limit per
// input catches a build that takes too long).
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace tarq_fuzz {

inline constexpr int64_t kFuzzMaxTimeSteps = 100'000;
inline constexpr int64_t kRunMaxTimeSteps = 168;
inline constexpr int kRunSeconds = 2;
inline constexpr std::string_view kRunLine = "start sim 1";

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

// Cuts a last line "start sim 1" off the input (with the line breaks around
// it); false, the input unchanged, when the input does not end so.
inline bool cut_run_line(std::string_view& input) {
  const std::string_view text = input.ends_with('\n') ? input.substr(0, input.size() - 1) : input;
  if (!text.ends_with(kRunLine)) return false;
  const std::string_view rest = text.substr(0, text.size() - kRunLine.size());
  if (!rest.empty() && rest.back() != '\n') return false;
  input = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
  return true;
}

// Makes a fresh handle ready for the run an input asks for: the plug-in's
// folder and the short horizon. Called before the input is read, so that
// the cap holds for the axis the input builds.
// A plug-in the loader refuses would end every run quietly before the solver
// (message 3510 on a silent handle): that stops the target, with the
// loader's reason, at the first input that runs.
inline void allow_run(TarqSystem* lib) {
  static const bool loadable = [] {
    if (dlopen(TARQ_PLUGIN_DIR "/tarq_cplex_interface.so", RTLD_NOW) != nullptr) return true;
    std::fprintf(stderr, "fuzz: the solver plug-in cannot be loaded: %s\n", dlerror());
    return false;
  }();
  if (!loadable) std::abort();
  TarqAddDllPath(lib, TARQ_PLUGIN_DIR);
  lib->core->settings->max_time_steps = kRunMaxTimeSteps;
}

// One iteration of the model the handle holds, the solver held to its limit.
inline void run_once(TarqSystem* lib) {
  TarqExecuteCommand(lib, ("set timelimit " + std::to_string(kRunSeconds)).c_str());
  TarqExecuteCommand(lib, std::string(kRunLine).c_str());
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
