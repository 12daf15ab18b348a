#!/usr/bin/env bash
# Builds the headless tests (DSP, processor, state chunk, renderer) as a Debug build, where
# JUCE_DEBUG is on: JUCE's assertions, and the DSP's trace hook with the test that checks
# it. The "debug" preset of CMakePresets.json, in build-debug/ or CORVANE_DEBUG_BUILD_DIR.
# A failed JUCE assertion only logs a line and goes on; here that line fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_DEBUG_BUILD_DIR:-$root/build-debug}"
jobs="${CORVANE_JOBS:-$(nproc)}"

cmake -S "$root" --preset debug -B "$build" > /dev/null
cmake --build "$build" --parallel "$jobs" --target corvane_dsp_tests corvane_processor_tests

# The headless tests open no window, so they need no display.
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" || status=$?

# CTest's log keeps every test's whole output, passed or failed.
log="$build/Testing/Temporary/LastTest.log"
if grep -q "JUCE Assertion failure" "$log"; then
    echo "JUCE assertions failed during these tests (their output is in $log):" >&2
    awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 } /JUCE Assertion failure/ { print test ": " $0 }' "$log" |
        sort | uniq -c >&2
    status=1
fi
exit $status
