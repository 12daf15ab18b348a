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
        preset=asan
        build="${CORVANE_ASAN_BUILD_DIR:-$root/build-asan}"
        targets=(all)
        tests=""
        ;;
    thread)
        preset=tsan
        build="${CORVANE_TSAN_BUILD_DIR:-$root/build-tsan}"
        targets=(corvane_stress_tests)
        tests="^Concurrency\."
        ;;
    *)
        echo "usage: scripts/sanitize.sh address|thread [--build-only]" >&2
        exit 2
        ;;
esac

# The flags live in CMakePresets.json and cmake/CorvaneSanitizers.cmake.
cmake -S "$root" --preset "$preset" -B "$build" > /dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"

# The build runs instrumented programs of its own (JUCE's LV2 metadata generator, test
# discovery), whose exit-time leaks are not the product's.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
[ "$mode" = "--build-only" ] && exit 0

run_tests()
{
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
        ctest --test-dir "$build" --output-on-failure --parallel "$jobs" ${tests:+-R "$tests"} "$@"
}

# Every test runs once, except the stand-alone app's (label "app"): they drive a real app
# window whose redraws, under the sanitizers, can lag the pointer by seconds on a busy
# machine, so one that fails gets two more tries. A sanitizer report is not a timing
# matter: it fails every try.
status=0
run_tests --label-exclude '^app$' || status=$?
if [ "$kind" = address ]; then
    run_tests --label-regex '^app$' --repeat until-pass:3 || status=$?
fi
exit $status
