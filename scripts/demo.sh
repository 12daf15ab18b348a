#!/usr/bin/env bash
# Set-up, then builds only what the demo needs (corvane-render) and renders the built-in
# demo riff through Corvane into corvane-demo.wav; scripts/test.sh builds everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
CORVANE_TARGETS=corvane-render "$root/scripts/build.sh"
"$build/tools/corvane-render/corvane-render" -o "${1:-$root/corvane-demo.wav}"
