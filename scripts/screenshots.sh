#!/usr/bin/env bash
# Takes the README's screenshots of the real window under Xvfb, with a fake adb offering
# three screens, or six for the stack. tessary-screenshots (tests/ui/screenshots.cpp)
# drives the window by the controls' accessible names and saves each picture.
#   scripts/screenshots.sh [BUILD_FOLDER [PICTURE...]]     (default: build, every picture)
# Writes docs/window-*.png; PICTURE names one of them without the ".png", e.g. window-qr.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
shift || true
wanted=("$@")

packages=(xvfb x11-utils fonts-dejavu-core)
scripts/ensure-packages.sh "${packages[@]}"

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -S . -B "$build" -G Ninja
fi
cmake --build "$build" --target tessary-screenshots
shooter="$root/$build/tests/ui/tessary-screenshots"
[ -x "$shooter" ] || shooter="$build/tests/ui/tessary-screenshots"

work=$(mktemp -d)
xvfb_pid=""
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# The fake adb (tests/support/fake_adb.py) answers from rules.json beside platform-tools, as
# platform-tools 35 would (its own answers to version and mdns check come before the last
# rule, which would take them):
# a screen waiting to pair (whose code is refused), one with Wireless debugging on that
# refuses connections, and one on USB.
mkdir -p "$work/sdk/platform-tools"
ln -s "$root/tests/support/fake_adb.py" "$work/sdk/platform-tools/adb"
cat > "$work/sdk/rules.json" <<'JSON'
[
  {"args": ["start-server"], "err": "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"},
  {"args": ["version"], "out": "Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\nInstalled as /opt/android-sdk/platform-tools/adb\nRunning on Linux 6.1.0-18-amd64 (x86_64)\n"},
  {"args": ["mdns", "check"], "out": "mdns daemon version [Openscreen discovery 0.0.0]\n"},
  {"args": ["mdns", "services"], "out": "List of discovered mdns services\nadb-R58N40XYZ-Ab12Cd-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\nadb-R58N40XYZ-Ab12Cd\t_adb-tls-connect._tcp\t192.168.1.50:41567\nadb-R58N77QRS-Ef34Gh\t_adb-tls-connect._tcp\t192.168.1.70:40123\n\n"},
  {"args": ["devices", "-l"], "out": "List of devices attached\nR58M123ABCD            device usb:1-1 product:a52qnsxx model:Lobby_Display device:a52q transport_id:1\n\n"},
  {"args": ["pair", "*"], "out": "Failed: Wrong password or connection was dropped.\n"},
  {"args": ["connect", "*"], "out": "failed to connect to '192.168.1.70:40123': Connection refused\n"},
  {"args": ["**"], "err": "error: device offline\n", "rc": 1}
]
JSON

# For the several-runs picture: a screen on USB that is set up, one that refuses the
# connection, and one on USB whose first answer never comes (so its run is still going).
mkdir -p "$work/sdk-runs/platform-tools"
ln -s "$root/tests/support/fake_adb.py" "$work/sdk-runs/platform-tools/adb"
cat > "$work/sdk-runs/rules.json" <<'JSON'
[
  {"args": ["start-server"]},
  {"args": ["version"], "out": "Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\nInstalled as /opt/android-sdk/platform-tools/adb\nRunning on Linux 6.1.0-18-amd64 (x86_64)\n"},
  {"args": ["mdns", "check"], "out": "mdns daemon version [Openscreen discovery 0.0.0]\n"},
  {"args": ["mdns", "services"], "out": "List of discovered mdns services\nadb-R58N77QRS-Ef34Gh\t_adb-tls-connect._tcp\t192.168.1.70:40123\n\n"},
  {"args": ["devices", "-l"], "out": "List of devices attached\nR58M123ABCD            device usb:1-1 product:a52qnsxx model:Lobby_Display device:a52q transport_id:1\nR58M456EFGH            device usb:1-2 product:a52qnsxx model:Hall_Display device:a52q transport_id:2\n\n"},
  {"args": ["connect", "*"], "out": "failed to connect to '192.168.1.70:40123': Connection refused\n"},
  {"args": ["-s", "R58M456EFGH", "wait-for-device"]},
  {"args": ["-s", "R58M456EFGH", "**"], "hang": true},
  {"args": ["-s", "*", "wait-for-device"]},
  {"args": ["-s", "*", "shell", "getprop", "ro.product.model"], "out": "Lobby Display\n"},
  {"args": ["-s", "*", "shell", "getprop", "ro.build.version.release"], "out": "14\n"},
  {"args": ["-s", "*", "shell", "getprop", "ro.build.version.sdk"], "out": "34\n"},
  {"args": ["-s", "*", "shell", "getprop", "ro.serialno"], "out": "R58M123ABCD\n"},
  {"args": ["-s", "*", "shell", "dpm", "list-owners"], "if": {"owner": true}, "out": "1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n"},
  {"args": ["-s", "*", "shell", "dpm", "list-owners"], "out": "no owners\n"},
  {"args": ["-s", "*", "shell", "dumpsys", "account"], "out": "User UserInfo{0:Owner:c13}:\n  Accounts: 0\n\n  Active Sessions: 0\n"},
  {"args": ["-s", "*", "shell", "pm", "list", "users"], "out": "Users:\n\tUserInfo{0:Owner:c13} running\n"},
  {"args": ["-s", "*", "install", "-r", "-g", "*"], "out": "Performing Streamed Install\nSuccess\n"},
  {"args": ["-s", "*", "shell", "dpm", "set-device-owner", "**"], "out": "Success: Device owner set to package com.tessary.app/.AdminReceiver\nActive admin set to component com.tessary.app/.AdminReceiver\n", "set": {"owner": true}},
  {"args": ["-s", "*", "shell", "dpm", "remove-active-admin", "**"], "err": "\nException occurred while executing 'remove-active-admin':\njava.lang.SecurityException: Attempt to remove non-test admin ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver} 0\n", "rc": 255},
  {"args": ["-s", "*", "shell", "settings", "put", "global", "*", "*"], "set": {"global.{$6}": "{$7}"}},
  {"args": ["-s", "*", "shell", "settings", "get", "global", "*"], "read": "global.{$6}"},
  {"args": ["-s", "*", "shell", "monkey", "**"], "out": "  bash arg: -p\n  bash arg: com.tessary.app\nEvents injected: 1\n"},
  {"args": ["**"], "err": "error: device offline\n", "rc": 1}
]
JSON

# For the install failure: the runs' screens, the first holding a Tessary signed with
# another key, which Android refuses to replace.
mkdir -p "$work/sdk-install/platform-tools"
ln -s "$root/tests/support/fake_adb.py" "$work/sdk-install/platform-tools/adb"
python3 - "$work/sdk-runs/rules.json" "$work/sdk-install/rules.json" <<'PY'
import json, sys
rules = json.load(open(sys.argv[1]))
refusal = {"args": ["-s", "R58M123ABCD", "install", "-r", "-g", "*"], "out": "Performing Streamed Install\n",
           "err": "adb: failed to install Tessary-3.4.1.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Existing package "
                  "com.tessary.app signatures do not match newer version; ignoring!]\n\n", "rc": 1}
json.dump([refusal] + rules, open(sys.argv[2], "w"), indent=1)
PY

# For the stack picture: six screens, four of them USB panels of one model told apart by
# serial and port: two are set up, one has a full storage, one never answers (its run is
# still going). Of the two on Wi-Fi, one has Wireless debugging on and one waits to pair.
mkdir -p "$work/sdk-stack/platform-tools"
ln -s "$root/tests/support/fake_adb.py" "$work/sdk-stack/platform-tools/adb"
python3 - "$work/sdk-runs/rules.json" "$work/sdk-stack/rules.json" <<'PY'
import json, sys
rules = json.load(open(sys.argv[1]))
panels = ["R58P1000001", "R58P1000002", "R58P1000003", "R58P1000004"]
listing = "List of devices attached\n" + "".join(
    "%s            device usb:1-%d product:a52qnsxx model:Panel_A device:a52q transport_id:%d\n" % (serial, i + 1, i + 1)
    for i, serial in enumerate(panels)) + "\n"
services = ("List of discovered mdns services\n"
            "adb-R58N40XYZ-Ab12Cd-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\n"
            "adb-R58N40XYZ-Ab12Cd\t_adb-tls-connect._tcp\t192.168.1.50:41567\n"
            "adb-R58N77QRS-Ef34Gh\t_adb-tls-connect._tcp\t192.168.1.70:40123\n\n")
stack = []
for serial in panels:
    stack += [
        {"args": ["-s", serial, "shell", "getprop", "ro.product.model"], "out": "Panel A\n"},
        {"args": ["-s", serial, "shell", "getprop", "ro.serialno"], "out": serial + "\n"},
        {"args": ["-s", serial, "shell", "dpm", "list-owners"], "if": {"owner." + serial: True},
         "out": "1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n"},
        {"args": ["-s", serial, "shell", "dpm", "set-device-owner", "**"],
         "out": "Success: Device owner set to package com.tessary.app/.AdminReceiver\n"
                "Active admin set to component com.tessary.app/.AdminReceiver\n", "set": {"owner." + serial: True}},
    ]
stack = [
    {"args": ["-s", panels[3], "wait-for-device"]},
    {"args": ["-s", panels[3], "**"], "hang": True},
    {"args": ["-s", panels[2], "install", "-r", "-g", "*"], "out": "Performing Streamed Install\n",
     "err": "adb: failed to install Tessary-3.4.1.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE: "
            "Failed to override installation location]\n\n", "rc": 1},
] + stack
for rule in rules:
    if rule["args"] == ["devices", "-l"]:
        rule["out"] = listing
    elif rule["args"] == ["mdns", "services"]:
        rule["out"] = services
    elif rule["args"][:2] == ["-s", "R58M456EFGH"]:
        continue
    stack.append(rule)
json.dump(stack, open(sys.argv[2], "w"), indent=1)
PY

display=:99
start_xvfb() { # WIDTHxHEIGHT
    stop_xvfb
    Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        DISPLAY=$display xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    return 1
}

shoot() { # PICTURE SCENE [shooter options...]; the caller's environment passes through
    local picture=$1 scene=$2
    shift 2
    if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $picture "* ]]; then
        return 0
    fi
    # Its own home and preferences each time: nothing stored leaks between pictures.
    rm -rf "$work/home" && mkdir -p "$work/home/config" "$work/home/data" && chmod 700 "$work/home"
    local sdk=${sdk:-$work/sdk}
    echo '{}' > "$sdk/state.json"
    rm -f "$sdk/calls.jsonl"
    DISPLAY=$display QT_QPA_PLATFORM=xcb ANDROID_HOME="$sdk" ANDROID_SDK_ROOT= HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home" \
        timeout 120 "$shooter" "$scene" "$root/docs/$picture.png" "$@"
    echo "wrote docs/$picture.png"
}

mkdir -p docs
# Every scene twice: at a scale factor of 2 on 1920 x 1080 (960 x 540 device-independent
# pixels), and with a 14 pt font on 1440 x 900.
scenes() { # SUFFIX [shooter options...]
    local suffix=$1
    shift
    shoot "window-idle-$suffix" idle "$@"
    shoot "window-failed-run-$suffix" failed-run "$@"
    shoot "window-wrong-code-$suffix" wrong-code "$@"
    shoot "window-qr-$suffix" qr "$@"
    sdk=$work/sdk-runs shoot "window-several-runs-$suffix" several-runs "$@"
    shoot "window-history-$suffix" history "$@"
    shoot "window-preferences-$suffix" preferences "$@"
    sdk=$work/sdk-runs shoot "window-cancelled-run-$suffix" cancelled-run "$@"
    sdk=$work/sdk-install shoot "window-install-failure-$suffix" install-failure "$@"
    sdk=$work/sdk-stack shoot "window-stack-$suffix" stack "$@"
}
start_xvfb 1920x1080
QT_SCALE_FACTOR=2 scenes 2x

start_xvfb 1440x900
scenes 14pt --font-pt 14

start_xvfb 1280x800
shoot window-dark failed-run --dark

# The window in the operator's language: German, whose longer words are the hardest test of
# the layout, at the large font.
start_xvfb 1440x900
unset LC_ALL LC_MESSAGES
LANG=de_DE.UTF-8 shoot window-idle-de idle --font-pt 14
LANG=de_DE.UTF-8 shoot window-failed-run-de failed-run --font-pt 14
LANG=de_DE.UTF-8 shoot window-wrong-code-de wrong-code --font-pt 14
LANG=de_DE.UTF-8 sdk=$work/sdk-stack shoot window-stack-de stack --font-pt 14
