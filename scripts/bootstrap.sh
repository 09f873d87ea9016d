#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the application or the tests.
#   scripts/bootstrap.sh run    build and start Tessary Setup
#   scripts/bootstrap.sh test   build and run the whole test suite through CTest, then again
#                               in a second build under AddressSanitizer and UBSan (build-asan/)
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
    test)
        status=0
        QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure || status=1
        cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_SANITIZE=ON \
            -DTESSARY_BUILD_BENCH=OFF
        cmake --build build-asan
        QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure || status=1
        exit $status ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
