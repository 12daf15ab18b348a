#!/usr/bin/env bash
# Cross-builds the headless targets for 64-bit ARM Linux (cmake/toolchains/arm64-linux.cmake)
# into build-arm64/, runs their tests under qemu-user, and renders the demo riff there: its
# difference from the native render (build/, which must hold corvane-render and
# corvane-compare) stays within the cross-CPU bound.
#   scripts/cross-arm64.sh [clang|gcc]   the compiler (clang when unset)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
compiler="${1:-clang}"
build="${CORVANE_ARM64_BUILD_DIR:-$root/build-arm64}"
native="${CORVANE_BUILD_DIR:-$root/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/arm64-linux.cmake" \
    -DCORVANE_CROSS_COMPILER="$compiler" -DCORVANE_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --parallel "$jobs" --target corvane_dsp_tests corvane_processor_tests corvane-render
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# The demo riff through the plug-in on both, as 32-bit float.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$native/tools/corvane-render/corvane-render" --float -o "$work/native.wav" 2> /dev/null
qemu-aarch64 "$build/tools/corvane-render/corvane-render" --float -o "$work/arm64.wav" 2> /dev/null

# corvane-compare holds the bound across CPUs and architectures (tools/corvane-compare).
"$native/tools/corvane-compare/corvane-compare" "$work/native.wav" "$work/arm64.wav"
