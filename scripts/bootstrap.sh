#!/usr/bin/env bash
# Installs every Debian package that the build, the app, the demo shop and the tests need.
# Idempotent and quick when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git mold lld ccache clang-format python3
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite qt6-networkauth-dev
    qtkeychain-qt6-dev libsqlite3-dev libpng-dev libicu-dev libzxing-dev libcpp-httplib-dev
    qt6-webengine-dev libqt6webenginecore6-bin qt6-multimedia-dev qt6-positioning-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-font-awesome fonts-noto-core fonts-farsiweb
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "bootstrap: installing ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "bootstrap: all packages present"
