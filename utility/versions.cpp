/*
 * Each version text is a function-local static, built on the first call and returned by reference
 * without copying.
 */
#include "utility/tarq_utility.h"

#include <armadillo>

namespace tarq_utility {

const std::string& armadillo_version() {
  static const std::string text = arma::arma_version::as_string();
  return text;
}

const std::string& intel_mkl_version() {
  static const std::string text = "Intel MKL not available (built with Eigen and Armadillo)";
  return text;
}

}  // namespace tarq_utility
