#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says (the test command
# runs it; exit status 1 naming the files that differ). `scripts/check-format.sh --fix` lays
# them out.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One run over every file (it names each file that differs in its warnings).
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 >/dev/null |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
    echo "check-format: laid out otherwise than .clang-format says (scripts/check-format.sh --fix):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format says"
