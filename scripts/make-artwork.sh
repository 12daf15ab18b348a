#!/usr/bin/env bash
# Redraws the embedded pictures into resources/images and the editor preview into
# docs/preview, using the corvane-artwork tool. Run after changing tools/artwork.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"

cmake -S "$root" --preset release -B "$build" >/dev/null
cmake --build "$build" --target corvane-artwork
cd "$root"
"$build/tools/artwork/corvane-artwork" resources/images docs/preview
