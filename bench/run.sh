#!/usr/bin/env bash
# Builds every benchmark in release mode and runs them one after another on
# build-bench/benchdata, whose companies the first one makes (a few minutes;
# the list benchmark adds the million-receivable one, some ten minutes more)
# and the others, and later runs, reuse.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBELVOR_BENCH=ON -DBELVOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target benchmarks
while read -r bench; do
  echo "== $bench"
  "$build/bench/$bench" "$(pwd)/$build/benchdata"
done <"$build/bench/benchmarks.txt"
# Clerks together on a server of the benchmark's own: 60 s for each of six rounds.
"$build/bench/bench_clerks"
