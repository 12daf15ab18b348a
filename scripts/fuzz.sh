#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer on,
# in the build-asan/ tree of scripts/sanitize.sh, or CORVANE_ASAN_BUILD_DIR) and runs each
# for a bounded time, seeded from tests/fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]      (default 60)
# CORVANE_FUZZ_SEED fixes libFuzzer's seed (CI uses one, so a run can be repeated);
# unset, every run explores afresh.
# New inputs go to build-asan/corpus/<target>/, crashing inputs to build-asan/findings/;
# a finding worth keeping goes into tests/fuzz/corpus/ with a telling name.
# State chunks and settings files may grow to 3 MB, beyond the largest the plug-in and the
# app accept, so that the fuzzer reaches every limit and what lies beyond it.
# Exits non-zero when a target finds a crash or a broken check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_ASAN_BUILD_DIR:-$root/build-asan}"
seconds="${1:-60}"

# The fuzz targets live in the AddressSanitizer tree ("asan" preset, CMakePresets.json),
# built with coverage for libFuzzer.
targets=(state_chunk parameter_text audio_input standalone_settings)
cmake -S "$root" --preset asan -B "$build" > /dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "${CORVANE_JOBS:-$(nproc)}" \
    --target "${targets[@]/#/corvane_fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizers/ubsan.supp}"
mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    max_len=(); [ "$target" != parameter_text ] && max_len=(-max_len=3145728)
    echo "fuzz: corvane_fuzz_$target for ${seconds}s"
    rc=0
    "$build/tests/fuzz/corvane_fuzz_$target" "$corpus" "$root/tests/fuzz/corpus/$target" \
        -dict="$root/tests/fuzz/$target.dict" "${max_len[@]}" \
        -max_total_time="$seconds" -seed="${CORVANE_FUZZ_SEED:-0}" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" > "$build/$target.log" 2>&1 || rc=$?
    grep -E "^(#[0-9]+ +(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|[a-z ]+: )" "$build/$target.log" || true
    if [ $rc -ne 0 ]; then
        echo "fuzz: corvane_fuzz_$target FAILED (exit $rc); see $build/$target.log and $build/findings/"
        status=1
    fi
done
exit $status
