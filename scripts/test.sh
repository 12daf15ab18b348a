#!/usr/bin/env bash
# Set-up, build and the whole test suite: everything CI runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"
jobs="${CORVANE_JOBS:-$(nproc)}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

# GUI tests need a real X display: run CTest inside a virtual one.
xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
