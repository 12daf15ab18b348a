#!/usr/bin/env bash
# Configures and builds Corvane (the "release" preset of CMakePresets.json) into build/, or
# into CORVANE_BUILD_DIR. Extra arguments go to CMake; CORVANE_TARGETS (space-separated)
# builds just those targets instead of everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"
read -r -a targets <<< "${CORVANE_TARGETS:-all}"

cmake -S "$root" --preset release -B "$build" "$@"
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
