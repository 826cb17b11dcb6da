/*
 * Supplies version texts and time format strings as function-local statics, each built on the
 * first call and returned by reference, so callers may keep the reference while the process runs
 * normally. An initializer at the end makes those first calls at load time.
 */
#include "core/version_info.h"

#include <fmt/core.h>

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

const std::string& json() {
  static const std::string text = "%FT%TZ";
  return text;
}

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
  // This call also builds the Armadillo and Intel MKL texts, because the summary is joined from
  // them.
  tarq_version::summary();
  tarq_time_format::json();
  tarq_time_format::tarq();
  tarq_time_format::yaml();
  return true;
}();

}  // namespace
