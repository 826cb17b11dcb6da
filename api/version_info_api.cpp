// The exported version queries over the library's version texts.
#include <algorithm>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "api/text_handout.h"
#include "core/version_info.h"
#include "include/tarq_lib_interface.h"
#include "utility/tarq_utility.h"

namespace {

// The replay statements of one TarqGetVersionInfo call: a buffer of the
// caller's size (static, so a large size does not strain the stack) and an
// initialised size variable.
void record_version_info_call(tarq_lib_system* lib, const char* buffer, int size) {
  if (lib == nullptr || !lib->recording) return;
  const int n = TARQ_replay_variable(lib);
  if (buffer == nullptr) {
    TARQ_replay_write(lib, "\n  int allocSize{0:d} = {1:d};\n  TarqGetVersionInfo(libSys, nullptr, allocSize{0:d});\n\n",
                      n, size);
  } else {
    TARQ_replay_write(lib,
                      "\n  static char versionInfo{0:d}[{1:d}];\n  int allocSize{0:d} = {2:d};\n"
                      "  TarqGetVersionInfo(libSys, versionInfo{0:d}, allocSize{0:d});\n\n",
                      n, std::max(size, 1), size);
  }
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqGetVersionInfo(tarq_lib_system* libSys, char* buffer, int& size) {
  record_version_info_call(libSys, buffer, size);
  return TARQ_hand_out_text(tarq_version::summary(), buffer, size);
}

std::string_view TarqArmadilloVersion() { return armadillo_version(); }

std::string_view TarqIntelMKLVersion() { return intel_mkl_version(); }
