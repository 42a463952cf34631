#!/usr/bin/env bash
# Builds the storefront and starts it against the bundled demo shop on 127.0.0.1:8088.
# Without a display it runs on a virtual one (Xvfb) and saves a screenshot once it has settled.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

port=${DEMO_SHOP_PORT:-8088}
data_dir=${STOREFRONT_DATA_DIR:-$PWD/build/run-data}
mkdir -p "$data_dir"
export STOREFRONT_DATA_DIR=$data_dir

build/demo-shop/demo-shop --port "$port" --db "$data_dir/demo-shop.sqlite" &
shop_pid=$!
trap 'kill $shop_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

app_args=(--shop-url "http://127.0.0.1:$port")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot=$PWD/build/storefront-screenshot.png
    echo "run.sh: no display; starting on a virtual display. A screenshot will be saved to $shot"
    xvfb-run -a -s "-screen 0 1024x768x24" \
        build/src/storefront "${app_args[@]}" --screenshot "$shot" "$@"
else
    build/src/storefront "${app_args[@]}" "$@"
fi
