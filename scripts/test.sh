#!/usr/bin/env bash
# Builds everything and runs all tests (offscreen Qt, demo shop in-process on 127.0.0.1), in
# build/ (debug; the run command builds apart, in build-run/).
# Usage: scripts/test.sh [--sanitize]   (--sanitize: a second build with ASan and UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
start=$(date +%s)
since_start() { echo "$(( $(date +%s) - start )) s"; }

# Tests want a quick build more than a fast or debuggable binary: no optimisation, no debug
# information (a developer who wants either configures a build of their own).
source scripts/build-tree.sh
build_and_test() {
    local dir=$1; shift
    build_tree "$dir" "" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g0" "$@"
    echo "test.sh: $dir built after $(since_start)"
    ctest --test-dir "$dir" -j "$jobs" --timeout 300
    echo "test.sh: $dir tested after $(since_start)"
}

build_and_test build
# Every benchmark runs briefly, so that a broken one fails here (numbers: run them by hand, on
# an optimised build).
export BENCH_STARTUP_RUNS=1
for b in build/bench/bench_*; do
    if [ -f "$b" ] && [ -x "$b" ]; then
        "$b" --benchmark_min_time=0.01 >/dev/null 2>&1 || { echo "benchmark $b failed"; exit 1; }
        echo "benchmark $(basename "$b"): ran"
    fi
done
main_pass=$(( $(date +%s) - start ))
echo "test.sh: main pass took ${main_pass} s"

# The sanitizer pass takes about 1.3 times the main pass (a 2-core machine: main pass 505 s,
# sanitizer pass 636 s); it runs when the machine is quick enough for the whole run to stay
# within 15 minutes (main pass up to 390 s), else says so and skips it.
if [ "${1:-}" = "--sanitize" ] && [ "$main_pass" -gt "${SANITIZE_BUDGET_S:-390}" ]; then
    echo "test.sh: main pass took ${main_pass} s; skipping the sanitizer pass on this machine"
elif [ "${1:-}" = "--sanitize" ]; then
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build_and_test build-asan -DSTOREFRONT_SANITIZE=ON -DSTOREFRONT_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0"
    echo "test.sh: sanitizer pass done after $(since_start)"
fi
