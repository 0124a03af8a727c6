#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given minutes
# (10 when not given), starting from the kept corpus. Findings are written
# to build-fuzz/findings; new inputs to build-fuzz/corpus-<target>.
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:-10}
build=build-fuzz

./scripts/deps.sh --fuzz

CXX=${CXX:-clang++} cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/findings"
for target in xls file xml; do
  [ -x "$build/fuzz_$target" ] || { echo "libFuzzer bulunamadı: clang ve libclang-rt-14-dev gerekli" >&2; exit 1; }
  mkdir -p "$build/corpus-$target"
  "$build/fuzz_$target" "$build/corpus-$target" "tests/fuzz/corpus/$target" \
    -max_total_time=$((minutes * 60)) -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" 2>&1 | tee "$build/fuzz_$target.log" | grep -E '^(#[0-9]+ *DONE|stat::|==[0-9]+==ERROR)' || true
done
if compgen -G "$build/findings/*" >/dev/null; then
  echo "Bulgular: $build/findings" >&2
  exit 1
fi
