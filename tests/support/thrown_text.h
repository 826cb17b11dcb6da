// The text of what a call throws, for tests that assert exact error texts.
#pragma once

#include <string>

#include "core/tarq_core_exception.h"

namespace tarq_test {

// The message of the `Exception` the call throws, or "no exception" where it
// returns normally (any other exception passes through and fails the test).
template <typename Exception = TarqCoreException, typename Call>
std::string thrown_text(Call&& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace tarq_test
