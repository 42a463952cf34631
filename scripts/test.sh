#!/usr/bin/env bash
# Builds everything once, with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# and runs all tests and every benchmark (briefly) on that build (offscreen Qt, demo shop
# in-process on 127.0.0.1), in build-asan/. CI runs exactly this (.ci/run).
# Usage: scripts/test.sh [--no-sanitize]   (--no-sanitize: a plain debug build, in build/)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=ON
dir=build-asan
case "${1:-}" in
    "") ;;
    --no-sanitize) sanitize=OFF dir=build ;;
    *) echo "usage: scripts/test.sh [--no-sanitize]" >&2; exit 2 ;;
esac

bash scripts/bootstrap.sh

# The source checks first: layers and include circles, and the layout of every C++ file.
python3 scripts/check-structure.py
bash scripts/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
start=$(date +%s)
since_start() { echo "$(( $(date +%s) - start )) s"; }

# Leaks are errors; what belongs to Qt and the system libraries is suppressed, each with its
# reason, in scripts/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Tests want a quick build more than a fast or debuggable binary: no optimisation, no debug
# information (a developer who wants either configures a build of their own).
source scripts/build-tree.sh
# Warnings of our own code fail the build here.
build_tree "$dir" "" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g0" \
    -DSTOREFRONT_SANITIZE="$sanitize" -DSTOREFRONT_BENCH=ON -DSTOREFRONT_WERROR=ON
echo "test.sh: $dir built after $(since_start)"

# The build compiles files in batches: every source and header must also compile on its own.
python3 scripts/check-includes.py "$dir" -j "$jobs"
echo "test.sh: every file compiles on its own after $(since_start)"

# The sanitizers really are in: a build that lost them fails here rather than passing unchecked.
if [ "$sanitize" = ON ] && ! ldd "$dir/tests/test_core" | grep libasan >/dev/null; then
    echo "test.sh: $dir/tests/test_core is not built with AddressSanitizer" >&2
    exit 1
fi

# A build that lost its tests fails here rather than passing with nothing run.
ctest --test-dir "$dir" -j "$jobs" --timeout 300 --no-tests=error
echo "test.sh: $dir tested after $(since_start)"

# Every benchmark runs briefly, so that a broken one fails here (numbers: run them by hand, on
# an optimised build). A benchmark fails when its set-up is broken; its output says why.
# Every bench/bench_*.cpp is a benchmark program (bench/CMakeLists.txt): one that was not built
# fails here.
export BENCH_STARTUP_RUNS=1 BENCH_BRIEF=1
benchmarks=()
for source in bench/bench_*.cpp; do
    [ -f "$source" ] && benchmarks+=("$(basename "$source" .cpp)")
done
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "test.sh: no benchmark sources in bench/" >&2
    exit 1
fi
for name in "${benchmarks[@]}"; do
    b=$dir/bench/$name
    if [ ! -f "$b" ] || [ ! -x "$b" ]; then
        echo "test.sh: benchmark $name was not built ($b)" >&2
        exit 1
    fi
    if ! out=$("$b" --benchmark_min_time=0.01 2>&1); then
        echo "$out" | tail -n 40
        echo "test.sh: benchmark $b failed" >&2
        exit 1
    fi
    echo "benchmark $name: ran"
done
echo "test.sh: all passed after $(since_start) (sanitizers: $sanitize)"
