#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (warnings as errors,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

# Formatting first: a file off the checked-in style fails the run before the build.
find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBELVOR_WERROR=ON -DBELVOR_SANITIZE=ON -DBELVOR_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# No test reads the running user's or the machine's settings. The tests' own
# ENVIRONMENT property carries only its first entry through the test discovery.
export XDG_CONFIG_HOME=/dev/null/config BELVORTAKIP_MACHINE_SETTINGS=/dev/null/belvortakip
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Leaks fail a test, but for those of Firebird's client library that the file names.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
