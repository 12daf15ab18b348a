#!/usr/bin/env bash
# Builds and runs tests under a sanitizer, each in its own build tree (clang).
#   scripts/sanitize.sh address   AddressSanitizer + UndefinedBehaviorSanitizer: the whole
#                                 test suite, in build-asan/. The same tree also holds the
#                                 libFuzzer targets (scripts/fuzz.sh).
#   scripts/sanitize.sh thread    ThreadSanitizer: the concurrency tests, in build-tsan/.
#   --build-only                  builds the tree without running tests.
# Any sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:?usage: scripts/sanitize.sh address|thread [--build-only]}"
mode="${2:-}"
jobs="${CORVANE_JOBS:-$(nproc)}"
suppressions="$root/scripts/sanitizers"

case "$kind" in
    address)
        build="${CORVANE_ASAN_BUILD_DIR:-$root/build-asan}"
        # JUCE calls FFTW (here our allocation-free bridge to it) through function
        # pointers of types private to JUCE, which no definition can match, so clang's
        # function-type check is off. Coverage instrumentation serves the fuzz targets.
        flags="-fsanitize=address,undefined -fno-sanitize=function -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -g1"
        # The plug-in bundles are shared objects linked with no undefined symbols, so
        # programs and bundles link the sanitizer runtime as a shared library.
        runtime="-shared-libsan -Wl,-rpath,$(clang -print-resource-dir)/lib/linux"
        options=(-DCORVANE_BUILD_FUZZERS=ON)
        targets=(all)
        tests=""
        ;;
    thread)
        build="${CORVANE_TSAN_BUILD_DIR:-$root/build-tsan}"
        flags="-fsanitize=thread -fno-omit-frame-pointer -g1"
        runtime=""
        options=()
        targets=(corvane_stress_tests)
        tests="^Concurrency\."
        ;;
    *)
        echo "usage: scripts/sanitize.sh address|thread [--build-only]" >&2
        exit 2
        ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags $runtime" -DCMAKE_SHARED_LINKER_FLAGS="$flags $runtime" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags $runtime" \
    -DCORVANE_BUILD_BENCHMARKS=OFF "${options[@]}" > /dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"

# The build runs instrumented programs of its own (JUCE's LV2 metadata generator, test
# discovery), whose exit-time leaks are not the product's.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
[ "$mode" = "--build-only" ] && exit 0

# The stand-alone app tests drive a real app window whose redraws, under the sanitizers,
# can lag the pointer by seconds on a busy machine; a test that fails gets two more tries.
# A sanitizer report is not a timing matter: it fails every try.
xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --repeat until-pass:3 ${tests:+-R "$tests"}
