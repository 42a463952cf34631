#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says (the test command
# runs it; exit status 1 naming the files that differ). `scripts/check-format.sh --fix` lays
# them out.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/bootstrap.sh installs it)" >&2
    exit 2
fi
# Names NUL-separated all the way, so that any name (spaces, non-ASCII) comes through as it is.
# Outside a git checkout (a source archive) the files are found in the tree, build folders left
# out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' -t files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' -t files < <(find . -mindepth 1 \( -name '.*' -o -name 'build*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | sort -z)
fi
# A tree without C++ files is not a tree that passes: something is wrong with the checkout.
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found" >&2
    exit 1
fi
if [ "${1:-}" = "--fix" ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi
# By exit status, not by reading clang-format's messages: a batch that passes is done; in one
# that does not, each file is checked alone, and one that differs, or that clang-format cannot
# check, is named.
mapfile -d '' -t differ < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 64 -P "$(nproc)" sh -c '
        clang-format --dry-run -Werror -- "$@" >/dev/null 2>&1 && exit 0
        for f; do clang-format --dry-run -Werror -- "$f" >/dev/null 2>&1 || printf "%s\0" "$f"; done' _ |
    sort -z)
if [ ${#differ[@]} -gt 0 ]; then
    echo "check-format: laid out otherwise than .clang-format says (scripts/check-format.sh --fix):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format says"
