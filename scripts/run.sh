#!/usr/bin/env bash
# Builds the storefront and the demo shop (optimised, in build-run/, apart from the tests' build/)
# and starts the storefront against the demo shop on 127.0.0.1:8088.
# Without a display it runs on a virtual one (Xvfb) and saves a screenshot once the main page is
# ready (build-run/storefront-screenshot.png).
#
# Usage: scripts/run.sh [storefront options...]   (e.g. --quit-after-screenshot)
# Environment: DEMO_SHOP_PORT (default 8088); DEMO_SHOP_ARGS, more options for the demo shop,
#   e.g. DEMO_SHOP_ARGS="--log-requests --fault GET_setting=delay:3000,status:503"
#   or DEMO_SHOP_ARGS="--settings demo-shop/data/settings-alt.json" (the other demo shop).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
source scripts/build-tree.sh
build=build-run
build_tree "$build" "storefront demo-shop" -DCMAKE_BUILD_TYPE=Release

port=${DEMO_SHOP_PORT:-8088}
data_dir=${STOREFRONT_DATA_DIR:-$PWD/$build/run-data}
mkdir -p "$data_dir"
export STOREFRONT_DATA_DIR=$data_dir

read -r -a shop_args <<< "${DEMO_SHOP_ARGS:-}"
"$build/demo-shop/demo-shop" --port "$port" --db "$data_dir/demo-shop.sqlite" "${shop_args[@]}" &
shop_pid=$!
trap 'kill $shop_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    kill -0 "$shop_pid" 2>/dev/null || { echo "run.sh: the demo shop did not start"; exit 1; }
    sleep 0.1
done

app_args=(--shop-url "http://127.0.0.1:$port")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot=$PWD/$build/storefront-screenshot.png
    echo "run.sh: no display; starting on a virtual display. A screenshot will be saved to $shot"
    xvfb-run -a -s "-screen 0 1024x768x24" \
        "$build/src/storefront" "${app_args[@]}" --screenshot "$shot" "$@"
else
    "$build/src/storefront" "${app_args[@]}" "$@"
fi
