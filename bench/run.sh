#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it on build-bench/benchdata,
# which is made on the first run (a few minutes) and reused afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBELVOR_BENCH=ON -DBELVOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_data
"$build/bench/bench_data" "$(pwd)/$build/benchdata"
cmake --build "$build" -j"$(nproc)" --target bench_list
"$build/bench/bench_list" "$(pwd)/$build/benchdata"
cmake --build "$build" -j"$(nproc)" --target bench_card
"$build/bench/bench_card" "$(pwd)/$build/benchdata"
cmake --build "$build" -j"$(nproc)" --target bench_export
"$build/bench/bench_export" "$(pwd)/$build/benchdata"
cmake --build "$build" -j"$(nproc)" --target bench_report
"$build/bench/bench_report" "$(pwd)/$build/benchdata"
cmake --build "$build" -j"$(nproc)" --target bench_import
"$build/bench/bench_import" "$(pwd)/$build/benchdata"
