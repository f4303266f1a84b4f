#!/usr/bin/env bash
# Builds (if needed) and runs every test: the core tests and the GUI tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${TAGMIRA_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"
