#!/usr/bin/env bash
# Formats our C++ sources with .clang-format (JUCE's house style), or with --check only
# lists the files that differ from it and fails.
#   scripts/format.sh [--check]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$format" ]; then
    echo "format: clang-format not found (scripts/setup.sh installs it)" >&2
    exit 2
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    # One run over every file; each difference is reported as "FILE:LINE:COLUMN: error: ...".
    unformatted="$("$format" --dry-run -Werror "${sources[@]}" 2>&1 | grep -oE '^[^: ]+\.(cpp|h):' | sort -u || true)"
    if [ -n "$unformatted" ]; then
        sed 's/:$/ differs from .clang-format/; s/^/format: /' <<< "$unformatted"
        echo "format: run scripts/format.sh to fix"
        exit 1
    fi
    echo "format: ${#sources[@]} files as .clang-format has them"
else
    "$format" -i "${sources[@]}"
fi
