#!/usr/bin/env bash
# Builds libtarq and runs every test: the tests of state shared between
# threads under ThreadSanitizer, the AddressSanitizer +
# UndefinedBehaviorSanitizer build, the normal build, then the fuzz targets
# of the readers for 30 s each.
# Usage: scripts/test.sh [--quick]   (--quick: the normal build only)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

run_ctest() {
  local dir="$1"; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

if [ "${1:-}" != "--quick" ]; then
  # The tests labelled "threads" live in the core and interface suites.
  "$here/scripts/build.sh" --sanitize thread --target test_core --target test_api
  TSAN_OPTIONS=halt_on_error=1 run_ctest "$here/build-thread" -L threads
  "$here/scripts/build.sh" --sanitize address
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$here/build-address"
fi

# The normal build runs last so that its summary closes the output.
"$here/scripts/build.sh"
run_ctest "$here/build"

if [ "${1:-}" != "--quick" ]; then
  "$here/scripts/fuzz.sh" 30
fi
