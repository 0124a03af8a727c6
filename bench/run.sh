#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it on build-bench/benchdata,
# which is made on the first run (a few minutes) and reused afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBELVOR_BENCH=ON -DBELVOR_TESTS=OFF >/dev/null
for bench in bench_data bench_list bench_card bench_export bench_report bench_import bench_readers bench_pages; do
  cmake --build "$build" -j"$(nproc)" --target "$bench"
  "$build/bench/$bench" "$(pwd)/$build/benchdata"
done
