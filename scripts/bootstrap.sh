#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the application or the tests.
#   scripts/bootstrap.sh run    build and start Tessary Setup
#   scripts/bootstrap.sh test   build and run the whole test suite through CTest
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qcoro-qt6-dev libqrencode-dev
          python3 fonts-dejavu-core zbar-tools)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

case "$mode" in
    run) exec ./build/src/tessary-setup ;;
    test) QT_QPA_PLATFORM=offscreen exec ctest --test-dir build --output-on-failure ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
