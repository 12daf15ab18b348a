#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on) in build-fuzz/ and runs each for a bounded time, seeded from tests/fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]      (default 60)
# New inputs go to build-fuzz/corpus/<target>/, crashing inputs to build-fuzz/findings/.
# Exits non-zero when a target finds a crash or a broken check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
jobs="${CORVANE_JOBS:-$(nproc)}"

# JUCE calls FFTW (here our allocation-free bridge to it) through function pointers of
# types private to JUCE, which no definition can match: clang's function-type check is off.
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_MODULE_LINKER_FLAGS="$sanitizers" \
    -DCORVANE_BUILD_FUZZERS=ON -DCORVANE_BUILD_BENCHMARKS=OFF > /dev/null

targets=(state_chunk parameter_text)
cmake --build "$build" --parallel "$jobs" --target "${targets[@]/#/corvane_fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizers/ubsan.supp}"
mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzz: corvane_fuzz_$target for ${seconds}s"
    rc=0
    "$build/tests/fuzz/corvane_fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" \
        -dict="$root/tests/fuzz/$target.dict" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" > "$build/$target.log" 2>&1 || rc=$?
    grep -E "^(#[0-9]+ +(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|[a-z ]+: )" "$build/$target.log" || true
    if [ $rc -ne 0 ]; then
        echo "fuzz: corvane_fuzz_$target FAILED (exit $rc); see $build/$target.log and $build/findings/"
        status=1
    fi
done
exit $status
