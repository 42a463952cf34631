# Sourced by the run and test commands: configures and builds one build folder.
#   build_tree DIR "TARGET ..." CMAKE_ARGS...   (no targets: everything)
# Files are compiled in batches (STOREFRONT_UNITY: every file parses the same Qt and GoogleTest
# headers, so a whole build takes less than half the time); a compiler cache is used where
# installed.

build_tree() {
    local dir=$1 targets=$2
    shift 2
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
    fi
    local target_args=()
    for t in $targets; do target_args+=(--target "$t"); done

    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" -DSTOREFRONT_UNITY=ON >/dev/null
    if ! cmake --build "$dir" -j "$(nproc)" "${target_args[@]}"; then
        # Compiled in batches, two files of one target may clash (helpers of the same name in
        # anonymous namespaces); file by file, only real errors remain.
        echo "build: the batched build failed; building file by file. If that passes, give the" \
             "clashing helpers names of their own or list a file in STOREFRONT_UNITY_ALONE."
        cmake -S . -B "$dir" -DSTOREFRONT_UNITY=OFF >/dev/null
        cmake --build "$dir" -j "$(nproc)" "${target_args[@]}"
    fi
}
