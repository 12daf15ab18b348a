#!/usr/bin/env bash
# Cross-builds the headless targets for 64-bit ARM Linux (cmake/toolchains/arm64-linux.cmake)
# into build-arm64/, runs their tests under qemu-user, and renders the demo riff there: its
# difference from the native render (build/, which must hold corvane-render) stays below
# -100 dB of the native render's peak.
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

# sox works in fixed point: scale both down so the +18 dB output cannot clip. "Pk lev dB"
# is the peak of all channels.
peak_level()
{
    sox "$@" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'
}
peak="$(peak_level -v 0.125 "$work/native.wav")"
difference="$(peak_level -m -v 0.125 "$work/native.wav" -v -0.125 "$work/arm64.wav")"
awk -v peak="$peak" -v difference="$difference" 'BEGIN {
    if (peak == "" || peak == "-inf") { print "cross-arm64: no native render to compare with"; exit 1 }
    if (difference == "-inf") { print "cross-arm64: the arm64 render is the native one to the bit"; exit 0 }
    db = difference - peak
    printf "cross-arm64: the arm64 render differs from the native one by at most %.1f dB of its peak\n", db
    exit db < -100 ? 0 : 1
}'
