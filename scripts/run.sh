#!/usr/bin/env bash
# Builds the storefront and the demo shop (optimised, in build-run/, apart from the tests' build-asan/)
# and starts the storefront against the demo shop on 127.0.0.1:8088. Root (sudo) is used for the
# package install only; started with sudo, the build, the demo shop and the app run as the user
# who started it (SUDO_USER).
# Without a display it runs on a virtual one (Xvfb) and saves a screenshot once the main page is
# ready (build-run/<storefront build>-screenshot.png).
#
# Usage: scripts/run.sh [storefront options...]   (e.g. --quit-after-screenshot)
# Environment: STOREFRONT_BUILD: "demo" (default: the shop's own build), "preview" (the preview
#   build: sign in to the demo panel) or "subsites" (the build with sub-sites: pick a shop of the
#   demo's main domain). DEMO_SHOP_PORT (default 8088): the demo shop and its panel; the main
#   domain listens on the port after it and its two sub-sites on the two after that.
#   DEMO_SHOP_ARGS, more options for the demo shop,
#   e.g. DEMO_SHOP_ARGS="--log-requests --fault GET_setting=delay:3000,status:503"
#   or DEMO_SHOP_ARGS="--settings demo-shop/data/settings-alt.json" (the other demo shop).
set -euo pipefail
cd "$(dirname "$0")/.."

# Only the package install needs root (the bootstrap asks sudo for it). Started through sudo,
# the rest (the build, the demo shop and the app) runs as the user who started it: the app's
# web pages then keep the web engine's sandbox, which the engine cannot have as root.
if [ -z "${STOREFRONT_RUN_AS_USER:-}" ]; then
    bash scripts/bootstrap.sh
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
        if runuser -u "$SUDO_USER" -- test -w . ; then
            # A build folder an earlier run made as root becomes the user's.
            [ -d build-run ] && chown -R "$SUDO_USER:$(id -gn "$SUDO_USER")" build-run
            exec runuser -u "$SUDO_USER" -- env STOREFRONT_RUN_AS_USER=1 bash scripts/run.sh "$@"
        fi
        echo "run.sh: $SUDO_USER cannot write to $PWD; the app runs as root (web pages without the web engine's sandbox)"
    fi
fi
source scripts/build-tree.sh
build=build-run
kind=${STOREFRONT_BUILD:-demo}
case "$kind" in
    demo) app=storefront ;;
    preview|subsites) app=storefront-$kind ;;
    *) echo "run.sh: STOREFRONT_BUILD is demo, preview or subsites"; exit 2 ;;
esac
build_tree "$build" "$app demo-shop" -DCMAKE_BUILD_TYPE=Release

port=${DEMO_SHOP_PORT:-8088}
data_dir=${STOREFRONT_DATA_DIR:-$PWD/$build/run-data-$kind}
mkdir -p "$data_dir"
export STOREFRONT_DATA_DIR=$data_dir

# The demo shop with its panel, the main domain and the main domain's two sub-sites.
shop_pids=()
trap 'for pid in "${shop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
start_shop() {
    local at=$1; shift
    "$build/demo-shop/demo-shop" --port "$at" "$@" &
    shop_pids+=($!)
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$at") 2>/dev/null && return 0
        kill -0 "${shop_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "run.sh: the demo shop on port $at did not start"
    exit 1
}
read -r -a shop_args <<< "${DEMO_SHOP_ARGS:-}"
sub_sites=(--sub-site "http://127.0.0.1:$((port + 2))" --sub-site "http://127.0.0.1:$((port + 3))")
start_shop "$port" --db "$data_dir/demo-shop.sqlite" "${sub_sites[@]}" "${shop_args[@]}"
if [ "$kind" != demo ]; then
    start_shop "$((port + 1))" --settings demo-shop/data/main-domain.json "${sub_sites[@]}"
    start_shop "$((port + 2))" --data demo-shop/data/sites/mobile --db "$data_dir/mobile.sqlite"
    start_shop "$((port + 3))" --data demo-shop/data/sites/gaming --db "$data_dir/gaming.sqlite"
fi

shop_url="http://127.0.0.1:$port"
[ "$kind" = subsites ] && shop_url="http://127.0.0.1:$((port + 1))"
app_args=(--shop-url "$shop_url")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot=$PWD/$build/$app-screenshot.png
    echo "run.sh: no display; starting on a virtual display. A screenshot will be saved to $shot"
    xvfb-run -a -s "-screen 0 1024x768x24" \
        "$build/src/$app" "${app_args[@]}" --screenshot "$shot" "$@"
else
    "$build/src/$app" "${app_args[@]}" "$@"
fi
