#!/usr/bin/env bash
# Runs clang-tidy 14 with .clang-tidy over our own sources (not JUCE's), using the
# compile_commands.json of a configured build (build/, or CORVANE_BUILD_DIR).
#   scripts/tidy.sh [FILE_REGEX...]      (default: every source of ours)
# Exits non-zero when clang-tidy reports anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no $build/compile_commands.json; run scripts/build.sh first" >&2
    exit 2
fi
[ $# -gt 0 ] || set -- "^$root/(framework|plugin|tools|tests|benchmarks)/"

log="$build/clang-tidy.log"
run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "$@" 2>&1 | sed "s/\x1b\[[0-9;]*m//g" > "$log" || true
# A header's findings come once per source including it; list each once.
if grep -E "^$root/.*: (warning|error):" "$log" | sort -u | grep .; then
    echo "tidy: findings above; the whole output is in $log"
    exit 1
fi
echo "tidy: no findings"
