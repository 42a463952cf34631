#!/usr/bin/env bash
# Writes src/app/startup-order.txt: the application's own functions that a start runs, from
# launch to the main page with its pictures, a first start and a returning one. An optimised
# build linked with lld lays these functions out next to each other, so that a start pages in
# only that part of the program's code (about half of it) instead of all of it.
#
# Run it after a change to what a start does (a function missing from the list still works; it
# is only laid out with the rest). It runs the app under valgrind's callgrind against the demo
# shop, offscreen; a few seconds per start.
#
# Usage: scripts/startup-order.sh [build folder]   (an optimised build; default build-run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-run}" && pwd -P)
app=$build/src/storefront
shop=$build/demo-shop/demo-shop
out=$root/src/app/startup-order.txt

for tool in valgrind callgrind_control python3; do
    command -v "$tool" >/dev/null || { echo "startup-order.sh: needs $tool (apt-get install valgrind python3)"; exit 1; }
done
[ -x "$app" ] && [ -x "$shop" ] || { echo "startup-order.sh: no storefront or demo-shop in $build"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

"$shop" --port 0 > "$work/shop.log" 2>&1 &
pids+=($!)
url=""
for _ in $(seq 100); do
    url=$(sed -n 's/^demo shop listening on //p' "$work/shop.log")
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "startup-order.sh: the demo shop did not start"; exit 1; }

# A start under callgrind, dumped once the main page shows its pictures.
record() {
    local name=$1
    STOREFRONT_DATA_DIR=$work/data QT_QPA_PLATFORM=offscreen \
        valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$name.out" \
        "$app" --shop-url "$url" > "$work/$name.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    for _ in $(seq 1200); do
        grep -q "Main page pictures shown" "$work/$name.log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "Main page pictures shown" "$work/$name.log" ||
        { echo "startup-order.sh: the $name start did not show the main page"; tail "$work/$name.log"; exit 1; }
    callgrind_control -d "$pid" > /dev/null 2>&1
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
record first
record returning

# The functions of the application's own object in both profiles (callgrind names an object
# and a function once with "ob=(n) name" / "fn=(n) name", and by number afterwards).
python3 - "$app" "$out" "$work"/first.out* "$work"/returning.out* <<'EOF'
import re, sys
app, out, profiles = sys.argv[1], sys.argv[2], sys.argv[3:]
names = set()
for profile in profiles:
    objects, functions, current = {}, {}, None
    for line in open(profile, errors="replace"):
        m = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        called, kind, number, name = m.groups()
        table = objects if kind == "ob" else functions
        if name:
            table[number] = name
        if called:
            continue
        if kind == "ob":
            current = objects[number]
        elif current == app and re.match(r"^[A-Za-z_][\w.$]*$", functions[number]):
            names.add(functions[number])
with open(out, "w") as f:
    f.write("".join(n + "\n" for n in sorted(names)))
print(f"startup-order.sh: {len(names)} functions written to {out}")
EOF
