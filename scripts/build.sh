#!/usr/bin/env bash
# Configures and builds libtarq.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<EOF
Usage: scripts/build.sh [--sanitize address|thread] [--jobs N] [--build-dir DIR] [--target T ...]

  (no option)          the normal build in build/ (gcc, RelWithDebInfo): the
                       library, the solver plug-in, the host, tests and benchmarks
  --sanitize address   build-address/ (clang, AddressSanitizer + UBSan): the
                       tests, and the readers' fuzz targets (scripts/fuzz.sh)
  --sanitize thread    build-thread/ (clang, ThreadSanitizer)
  --jobs N             compile N files at a time (default: all cores, now $(nproc));
                       a gcc build first configured with 4 or fewer uses
                       precompiled headers, which only pay off there
  --build-dir DIR      build in DIR instead
  --target T           build only target T (repeatable), e.g. tarq_host for the
                       library, the plug-in and the host alone
EOF
}

sanitize=""
build_dir=""
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize="$2"; shift 2 ;;
    --jobs|-j) jobs="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
  esac
done
case "$jobs" in
  ''|*[!0-9]*|0) echo "--jobs takes a whole number of at least 1" >&2; exit 2 ;;
esac
if [ -z "$build_dir" ]; then
  build_dir="$here/build${sanitize:+-$sanitize}"
fi

extra=()
if [ -n "$sanitize" ]; then
  # Sanitizer builds only need the tests. They compile with clang, which
  # compiles them faster than gcc, at -O1 with line tables only: enough for
  # the sanitizers' stack traces, and quick to run. Warnings are the normal
  # build's business (gcc): clang's differ. Their programs start slowly, so
  # CTest runs each test program as a few shards rather than each case alone.
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "build: the sanitizer builds need clang (scripts/setup.sh installs it)" >&2
    exit 1
  fi
  export CC=clang CXX=clang++
  extra+=(-DTARQ_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
          "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
          -DTARQ_WERROR=OFF -DTARQ_TEST_SHARDS=4)
  if [ "$sanitize" = address ]; then
    # The readers' fuzz targets share the address build's library.
    extra+=(-DTARQ_FUZZ=ON)
  fi
elif [ "${CI:-}" = "true" ]; then
  extra+=(-DTARQ_WERROR=ON)
fi
# gcc's precompiled headers pay off with up to four compiles at a time and
# cost time with more (cmake/TarqPrecompiledHeaders.cmake). Decided when the
# folder is first configured, so a later --jobs does not rebuild everything.
if [ -z "$sanitize" ] && [ ! -f "$build_dir/CMakeCache.txt" ]; then
  if [ "$jobs" -gt 4 ]; then extra+=(-DTARQ_PCH=OFF); else extra+=(-DTARQ_PCH=ON); fi
fi
cmake -S "$here" -B "$build_dir" -G Ninja -DTARQ_SANITIZE="$sanitize" "${extra[@]}"
cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
