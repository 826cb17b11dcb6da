#!/usr/bin/env bash
# Builds libtarq and runs every test: the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the tests of state
# shared between threads under ThreadSanitizer.
# Usage: scripts/test.sh [--quick]   (--quick: the normal build only)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

run_ctest() {
  local dir="$1"; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

"$here/scripts/build.sh"
run_ctest "$here/build"

if [ "${1:-}" != "--quick" ]; then
  "$here/scripts/build.sh" --sanitize address
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$here/build-address"
  "$here/scripts/build.sh" --sanitize thread
  TSAN_OPTIONS=halt_on_error=1 run_ctest "$here/build-thread" -L threads
fi
