#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers in the AddressSanitizer + UBSan
# build (build-address, clang; its library carries libFuzzer's coverage
# hooks) and runs each for a bounded time over a seed corpus: the examples
# and test fixtures for YAML documents and ASCII model files, tests/fuzz/seeds
# (earlier findings among them) and the command fixtures for command lines
# and command files. A YAML document or a command line followed by the line
# "start sim 1" is also run through the solver plug-in (tests/fuzz), the
# examples among the seeds so.
# Inputs that crash, hang (10 s) or take more than 2 GB are kept in
# build-fuzz/findings and make the step fail. Skipped without clang.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [--jobs N]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=30
jobs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs|-j) jobs=(--jobs "$2"); shift 2 ;;
    *) seconds="$1"; shift ;;
  esac
done
build_dir="$here/build-address"
work_dir="$here/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped (scripts/setup.sh installs clang)"
  exit 0
fi

targets=(yaml_document command_line command_file ascii_model)
"$here/scripts/build.sh" --sanitize address "${jobs[@]}" $(printf -- '--target fuzz_%s ' "${targets[@]}")

# Seeds of each target, copied into a corpus of its own that later runs
# extend; the sources are never written.
seed_corpus() {
  local target="$1" corpus="$2"
  mkdir -p "$corpus"
  case "$target" in
    yaml_document)
      find "$here/examples" "$here/tests/fixtures" "$here/tests/fuzz/seeds/yaml_document" -type f \
        \( -name '*.yaml' -o -name '*.yml' \) -exec cp -n {} "$corpus/" \;
      # Each example once more, followed by the line that runs it.
      for example in "$here"/examples/*.yaml; do
        local seed="$corpus/run_$(basename "$example")"
        [ -e "$seed" ] || { cat "$example"; printf '\nstart sim 1\n'; } >"$seed"
      done ;;
    ascii_model)
      find "$here/examples" "$here/tests/fixtures" "$here/tests/fuzz/seeds/ascii_model" -type f -name '*.ascii' \
        -exec cp -n {} "$corpus/" \; ;;
    command_line|command_file)
      cp -n "$here/tests/fuzz/seeds/$target"/* "$corpus/"
      if [ "$target" = command_file ]; then
        find "$here/tests/fixtures" -type f -name '*.cmd' -exec cp -n {} "$corpus/" \;
      fi ;;
  esac
}

# One target's run in a folder of its own (commands may write files there);
# fails when the target finds a fault.
run_target() {
  local target="$1" corpus="$work_dir/corpus/$1" work="$work_dir/run/$1" findings="$work_dir/findings"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout $((seconds + 60)) "$build_dir/bin/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 >"$work_dir/fuzz_$target.log" 2>&1)
}

# The targets run side by side, each for the whole time.
pids=()
for target in "${targets[@]}"; do
  seed_corpus "$target" "$work_dir/corpus/$target"
  mkdir -p "$work_dir/run/$target" "$work_dir/findings"
  echo "fuzz: $target for ${seconds} s"
  run_target "$target" &
  pids+=("$!")
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    echo "fuzz: $target found a fault; see $work_dir/fuzz_$target.log and $work_dir/findings" >&2
    tail -n 40 "$work_dir/fuzz_$target.log" >&2
    status=1
  else
    echo "fuzz: $target"
    grep -E '^stat::number_of_executed_units|^Done' "$work_dir/fuzz_$target.log" || true
  fi
done
exit "$status"
