#!/usr/bin/env bash
# Builds libtarq and runs every test: the tests of state shared between
# threads under ThreadSanitizer, the AddressSanitizer +
# UndefinedBehaviorSanitizer build with the fuzz targets of the readers for
# 30 s each, then the normal build. Each stage's time is printed as it ends.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'EOF'
Usage: scripts/test.sh [--quick] [--jobs N]

  --quick    the normal build and its tests only
  --jobs N   compile and test N at a time (default: all cores)
EOF
}

quick=false
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=true; shift ;;
    --jobs|-j) jobs="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
  esac
done

started=$SECONDS
stage_times=()
# stage <name> <command ...>: runs the command and notes its time.
stage() {
  local name="$1"; shift
  local begin=$SECONDS
  "$@"
  local took=$((SECONDS - begin))
  stage_times+=("$(printf '%-22s %5d s' "$name" "$took")")
  echo "stage: $name took $took s"
}

run_ctest() {
  local dir="$1"; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}
thread_tests() {
  TSAN_OPTIONS=halt_on_error=1 run_ctest "$here/build-thread" -L threads
}
address_tests() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$here/build-address"
}

if ! $quick; then
  # The ThreadSanitizer build's one test program holds the cases of state
  # shared between threads, labelled "threads".
  stage "thread build" "$here/scripts/build.sh" --sanitize thread --jobs "$jobs" --target test_threads
  stage "thread tests" thread_tests
  stage "address build" "$here/scripts/build.sh" --sanitize address --jobs "$jobs"
  stage "address tests" address_tests
  stage "fuzz" "$here/scripts/fuzz.sh" 30 --jobs "$jobs"
fi

stage "normal build" "$here/scripts/build.sh" --jobs "$jobs"
echo "stages:"
printf '  %s\n' "${stage_times[@]}"
echo "  all before the normal tests: $((SECONDS - started)) s"
# The normal build's tests run last so that their summary closes the output.
run_ctest "$here/build"
