#!/usr/bin/env bash
# Builds the program for release and makes its Debian package in build-release.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBELVOR_TESTS=OFF -DBELVOR_WERROR=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/belvortakip_*.deb
