#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for
# SECONDS (default 60) from its seed corpus in tests/fuzz/corpus. New inputs
# and any crash go to build-fuzz/work/TARGET; a crash fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_GUI=OFF -DTAVREL_PYTHON=OFF \
  -DBUILD_TESTING=OFF -DTAVREL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
for target in $(ls tests/fuzz/corpus); do
  work=build-fuzz/work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  if ! build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" "tests/fuzz/corpus/$target" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "$target: failed; the input is in $work/artifacts" >&2
    exit 1
  fi
  echo "$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log") executions in ${seconds} s, no fault"
done
