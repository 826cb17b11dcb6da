#!/usr/bin/env bash
# Configures and builds libtarq.
# Usage: scripts/build.sh [--sanitize address|thread] [--build-dir DIR] [--target T ...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=""
build_dir=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
if [ -z "$build_dir" ]; then
  build_dir="$here/build${sanitize:+-$sanitize}"
fi
extra=()
if [ -n "$sanitize" ]; then
  # Sanitizer builds only need the tests. Their programs start slowly, so
  # CTest runs each test program as a few shards rather than each case alone.
  extra+=(-DTARQ_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DTARQ_TEST_SHARDS=4)
fi
if [ "${CI:-}" = "true" ]; then
  extra+=(-DTARQ_WERROR=ON)
fi
cmake -S "$here" -B "$build_dir" -G Ninja -DTARQ_SANITIZE="$sanitize" "${extra[@]}"
cmake --build "$build_dir" "${targets[@]}"
