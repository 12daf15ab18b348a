#!/usr/bin/env bash
# Builds and runs tests under a sanitizer, each in its own build tree.
#   scripts/sanitize.sh address   AddressSanitizer + UndefinedBehaviorSanitizer, the whole
#                                 test suite, in build-asan/
#   scripts/sanitize.sh thread    ThreadSanitizer, the concurrency tests, in build-tsan/
# Any sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:?usage: scripts/sanitize.sh address|thread}"
jobs="${CORVANE_JOBS:-$(nproc)}"
suppressions="$root/scripts/sanitizers"

case "$kind" in
    address)
        build="${CORVANE_ASAN_BUILD_DIR:-$root/build-asan}"
        flags="-fsanitize=address,undefined -fno-omit-frame-pointer -g1"
        targets=(all)
        tests=""
        ;;
    thread)
        build="${CORVANE_TSAN_BUILD_DIR:-$root/build-tsan}"
        flags="-fsanitize=thread -fno-omit-frame-pointer -g1"
        targets=(corvane_stress_tests)
        tests="^Concurrency\."
        ;;
    *)
        echo "usage: scripts/sanitize.sh address|thread" >&2
        exit 2
        ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
    -DCORVANE_BUILD_BENCHMARKS=OFF > /dev/null

# The build runs JUCE's LV2 metadata generator, an instrumented program of its own.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"

xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" ${tests:+-R "$tests"}
