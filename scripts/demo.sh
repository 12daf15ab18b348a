#!/usr/bin/env bash
# Set-up, build, and render the built-in demo riff through Corvane into corvane-demo.wav.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$build/tools/corvane-render/corvane-render" -o "${1:-$root/corvane-demo.wav}"
