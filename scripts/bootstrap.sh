#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the application or the tests, or
# builds the Debian package.
#   scripts/bootstrap.sh run      build and start Tessary Setup (installs Debian's adb that can pair
#                                 when the adb found cannot, or none is found)
#   scripts/bootstrap.sh test     build and run the whole test suite through CTest, then again
#                                 in a second build under AddressSanitizer and UBSan (build-asan/)
#                                 (installs Debian's adb that can pair: a test reads its answers)
#   scripts/bootstrap.sh package  build build-pkg/tessary-setup-cli_<version>_amd64.deb (the command line) and
#                                 build-pkg/tessary-setup_<version>_amd64.deb (the window) and check them with lintian
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

# qt6-tools-dev and qt6-l10n-tools compile the translations (lrelease, lupdate and their CMake
# functions); qt6-translations-l10n translates Qt's own standard texts; qtkeychain-qt6-dev
# reaches the desktop's secret store, where the Halvex server's password is kept.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qcoro-qt6-dev libqrencode-dev libssl-dev zlib1g-dev
          python3 fonts-dejavu-core zbar-tools libqt6svg6 qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          qtkeychain-qt6-dev)
case "$mode" in
    # Wi-Fi screens are found through Avahi: Debian's adb has no mDNS of its own.
    run) packages+=(avahi-daemon) ;;
    # The APK reader's tests sign their APKs with apksigner (it pulls in a Java runtime)
    # and keys that openssl makes.
    test) packages+=(desktop-file-utils appstream man-db bash-completion
                     avahi-daemon avahi-utils dbus iproute2 util-linux apksigner openssl) ;;
    package) packages+=(dpkg-dev file lintian) ;;
esac
scripts/ensure-packages.sh "${packages[@]}"

# The first of the places the application looks for adb, less the ones only an installed
# copy or the window's preference adds.
first_adb() {
    local candidate
    for candidate in ${ANDROID_HOME:+"$ANDROID_HOME/platform-tools/adb"} \
                     ${ANDROID_SDK_ROOT:+"$ANDROID_SDK_ROOT/platform-tools/adb"} \
                     "$HOME/Android/Sdk/platform-tools/adb" /usr/bin/adb /usr/local/bin/adb; do
        [ -f "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
    done
    return 1
}

# adb pair came with platform-tools 31: "Version 34.0.5-debian" can pair, "Version 29.0.6-debian" not.
can_pair() {
    local major
    major=$("$1" version 2>/dev/null | sed -n 's/^Version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
    [ -n "$major" ] && [ "$major" -ge 31 ]
}

case "$mode" in
    run)
        adb=$(first_adb) || adb=""
        if [ -z "$adb" ] || ! can_pair "$adb"; then
            scripts/ensure-adb.sh
            if [ -n "$adb" ] && ! can_pair "$adb"; then
                echo "Note: $adb is found first and cannot pair over Wi-Fi; screens on USB only." >&2
            fi
        fi ;;
    test) scripts/ensure-adb.sh ;;
esac

if [ "$mode" = package ]; then
    # Debian's hardening flags, a release build for /usr; cpack strips the binary.
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
              -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_BENCH=OFF
    cmake --build build-pkg
    (cd build-pkg && cpack -G DEB)
    arch=$(dpkg --print-architecture)
    # The command line's package must install where no graphics library is.
    cli_depends=$(dpkg-deb -f build-pkg/tessary-setup-cli_*_"$arch".deb Depends)
    if grep -Eq 'libqt6(gui|widgets|printsupport)|libx11|libxcb|libgl|libegl|libfontconfig|libfreetype' <<<"$cli_depends"; then
        echo "tessary-setup-cli depends on a graphics library: $cli_depends" >&2
        exit 1
    fi
    exec lintian build-pkg/tessary-setup-cli_*_"$arch".deb build-pkg/tessary-setup_*_"$arch".deb
fi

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
    *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac
