#!/usr/bin/env bash
# Configures and builds Corvane (the "release" preset of CMakePresets.json) into build/, or
# into CORVANE_BUILD_DIR. Extra arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

cmake -S "$root" --preset release -B "$build" "$@"
cmake --build "$build" --parallel "$jobs"
