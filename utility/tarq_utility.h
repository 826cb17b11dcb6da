// libtarq_utility: dense linear-algebra helpers and version texts used by the
// library (the tunnel-network computation and the version summary).
#pragma once

#include <string>

namespace tarq_utility {

// Armadillo's own version text ("11.4.2 (...)"); lives for the whole process.
const std::string& armadillo_version();

// Says that Intel MKL is not part of this build; lives for the whole process.
const std::string& intel_mkl_version();

}  // namespace tarq_utility

using tarq_utility::armadillo_version;
using tarq_utility::intel_mkl_version;
