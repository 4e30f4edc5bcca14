#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite: once
# as built, once under the address and undefined-behaviour sanitizers, then
# each fuzz target for a short while, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake --preset default "${launcher[@]}" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake --preset sanitize "${launcher[@]}" >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"

bash scripts/fuzz.sh 30

# The Windows executable and its suites, under Wine.
bash scripts/test-windows.sh
