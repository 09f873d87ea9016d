#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the application or the tests.
#   scripts/bootstrap.sh run    build and start Tessary Setup
#   scripts/bootstrap.sh test   build and run the whole test suite through CTest
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qcoro-qt6-dev libqrencode-dev libssl-dev
          python3 fonts-dejavu-core zbar-tools)
scripts/ensure-packages.sh "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

case "$mode" in
    run) exec ./build/src/tessary-setup ;;
    test) QT_QPA_PLATFORM=offscreen exec ctest --test-dir build --output-on-failure ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
