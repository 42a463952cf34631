# Sourced by the run and test commands: configures and builds one build folder.
#   build_tree DIR "TARGET ..." CMAKE_ARGS...   (no targets: everything)
# Files are compiled in batches (STOREFRONT_UNITY: every file parses the same Qt and GoogleTest
# headers, so a whole build takes less than half the time); a failed batched build is an error.
# A compiler cache is used where installed (ccache: ~/.cache/ccache, shared by every clone on
# the machine below the clone's parent folder). STOREFRONT_JOBS caps the compile jobs (default:
# one per core).

build_tree() {
    local dir=$1 targets=$2
    shift 2
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")}
        export CCACHE_BASEDIR
    fi
    local target_args=()
    for t in $targets; do target_args+=(--target "$t"); done

    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" -DSTOREFRONT_UNITY=ON >/dev/null
    if ! cmake --build "$dir" -j "${STOREFRONT_JOBS:-$(nproc)}" "${target_args[@]}"; then
        # Two files of one batch may clash (helpers of the same name in anonymous namespaces):
        # the compiler names both above.
        echo "build: the batched build of $dir failed. Where two files of a batch clash, give" \
             "the clashing helpers names of their own or list a file in" \
             "STOREFRONT_UNITY_ALONE (CMakeLists.txt)." >&2
        return 1
    fi
}
