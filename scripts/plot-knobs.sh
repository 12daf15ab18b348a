#!/usr/bin/env bash
# Redraws docs/knobs.png, the README's picture of what the knobs do, from corvane-render's
# own renders (tools/knob-plot): run it whenever the sound changes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
CORVANE_TARGETS=corvane-render "$root/scripts/build.sh"
# Debian's own Python, which has the plotting packages (not one earlier on PATH).
/usr/bin/python3 "$root/tools/knob-plot/knob_plot.py" "$build/tools/corvane-render/corvane-render" "${1:-$root/docs/knobs.png}"
