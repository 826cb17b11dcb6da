/*
 * Builds the library's version texts and time format strings once each, and hands the version
 * summary to host callers. Each text is a function-local static returned by reference, so it is
 * built on first use and the reference stays valid afterwards. A load-time initialiser calls the
 * outer functions, and summary() pulls in the two library texts. TarqGetVersionInfo first records
 * the call for replay, then hands out the summary.
 */
#include "api/version_info.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "api/text_handout.h"
#include "include/tarq_lib_interface.h"
#include "utility/tarq_utility.h"

namespace tarq_version {

const std::string& armadillo() {
  static const std::string text = "Armadillo " + armadillo_version();
  return text;
}

const std::string& intel_mkl() {
  static const std::string text = "Intel MKL " + intel_mkl_version();
  return text;
}

const std::string& summary() {
  static const std::string text =
      fmt::format("{} {} {} {} {} {} {}", LIBRARY, CPLEX, GUROBI, OSI_CBC, armadillo(), intel_mkl(), BUILD_DATE);
  return text;
}

}  // namespace tarq_version

namespace tarq_time_format {

// %F and %T expand to date and time, giving for example 2024-03-05T07:08:09Z; the Z is a literal
// character, not a conversion of the time zone.
const std::string& json() {
  static const std::string text = "%FT%TZ";
  return text;
}

// Fixed-width fields without separators, such as 20240305070809, so comparing two texts with
// four-digit years also compares their times.
const std::string& tarq() {
  static const std::string text = "%Y%m%d%H%M%S";
  return text;
}

const std::string& yaml() {
  static const std::string text = "%F %T";
  return text;
}

}  // namespace tarq_time_format

namespace {

// Builds every text while the library is loaded, before any handle exists.
[[maybe_unused]] const bool texts_built_at_load = [] {
  tarq_version::summary();
  tarq_time_format::json();
  tarq_time_format::tarq();
  tarq_time_format::yaml();
  return true;
}();

}  // namespace

namespace {

// The replay statements of one TarqGetVersionInfo call: a buffer of the
// caller's size (static, so a large size does not strain the stack) and an
// initialised size variable.
void record_version_info_call(tarq_lib_system* lib, const char* buffer, int size) {
  if (lib == nullptr || !lib->recording) return;
  // The number goes into the emitted variable names, so it must advance after the statements are
  // written, or the next recorded call would reuse them.
  const int n = TARQ_replay_variable(lib);
  if (buffer == nullptr) {
    TARQ_replay_write(lib, "\n  int allocSize{0:d} = {1:d};\n  TarqGetVersionInfo(libSys, nullptr, allocSize{0:d});\n\n",
                      n, size);
  } else {
    // An array needs at least one element, while allocSize keeps the caller's value: n = 3 and
    // size = 0 emit versionInfo3[1] and allocSize3 = 0.
    TARQ_replay_write(lib,
                      "\n  static char versionInfo{0:d}[{1:d}];\n  int allocSize{0:d} = {2:d};\n"
                      "  TarqGetVersionInfo(libSys, versionInfo{0:d}, allocSize{0:d});\n\n",
                      n, std::max(size, 1), size);
  }
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqGetVersionInfo(tarq_lib_system* libSys, char* buffer, int& size) {
  // Recording comes first because size goes to the hand-out by reference; the replay needs the
  // value the caller passed in.
  record_version_info_call(libSys, buffer, size);
  return TARQ_hand_out_text(tarq_version::summary(), buffer, size);
}

std::string_view TarqArmadilloVersion() { return armadillo_version(); }

std::string_view TarqIntelMKLVersion() { return intel_mkl_version(); }
