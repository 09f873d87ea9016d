#!/usr/bin/env bash
# Takes the README's screenshots of the real window: Xvfb, a fake adb offering three
# screens, one shot idle and one after a failed run.
#   scripts/screenshots.sh [BUILD_FOLDER]      (default: build)
# Writes docs/window-idle.png and docs/window-failed-run.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
display=:99

packages=(xvfb imagemagick xdotool python3 fonts-dejavu-core)
scripts/ensure-packages.sh "${packages[@]}"

if [ ! -x "$build/src/tessary-setup" ]; then
    cmake -S . -B "$build" -G Ninja
    cmake --build "$build" --target tessary-setup
fi
app="$root/$build/src/tessary-setup"
[ -x "$app" ] || app="$build/src/tessary-setup"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The fake adb (tests/support/fake_adb.py) answers from rules.json beside platform-tools.
mkdir -p "$work/sdk/platform-tools" "$work/home" "$work/config" "$work/data"
ln -s "$root/tests/support/fake_adb.py" "$work/sdk/platform-tools/adb"
echo '{}' > "$work/sdk/state.json"
cat > "$work/sdk/rules.json" <<'JSON'
[
  {"args": ["start-server"], "err": "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"},
  {"args": ["mdns", "services"], "out": "List of discovered mdns services\nadb-R58N40XYZ-Ab12Cd-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\nadb-R58N40XYZ-Ab12Cd\t_adb-tls-connect._tcp\t192.168.1.50:41567\nadb-R58N77QRS-Ef34Gh\t_adb-tls-connect._tcp\t192.168.1.70:40123\n\n"},
  {"args": ["devices", "-l"], "out": "List of devices attached\nR58M123ABCD            device usb:1-1 product:a52qnsxx model:Lobby_Display device:a52q transport_id:1\n\n"},
  {"args": ["connect", "*"], "out": "failed to connect to '192.168.1.70:40123': Connection refused\n"},
  {"args": ["**"], "err": "error: device offline\n", "rc": 1}
]
JSON

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# Its own home and preferences: the operator's stored server address is not touched.
DISPLAY=$display QT_QPA_PLATFORM=xcb ANDROID_HOME="$work/sdk" ANDROID_SDK_ROOT= HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$app" >/dev/null 2>&1 &
app_pid=$!

window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Tessary Setup$' | head -n1)
# Two discovery passes: the list is shown and settled.
for _ in $(seq 100); do
    [ "$(grep -c '"devices"' "$work/sdk/calls.jsonl" 2>/dev/null || echo 0)" -ge 2 ] && break
    sleep 0.1
done
sleep 1
mkdir -p docs
DISPLAY=$display import -window "$window" docs/window-idle.png

# "Set up" on the screen with Wireless debugging on, by keyboard. Focus starts on the
# checked source segment and walks the left pane in layout order: the server field, then
# one "Set up" per row, rows sorted by name (192.168.1.50, 192.168.1.70, Lobby Display).
DISPLAY=$display xdotool windowfocus --sync "$window"
for _ in 1 2 3; do
    DISPLAY=$display xdotool key --window "$window" Tab
done
DISPLAY=$display xdotool key --window "$window" space
for _ in $(seq 100); do
    grep -q '"connect"' "$work/sdk/calls.jsonl" 2>/dev/null && break
    sleep 0.1
done
sleep 1.5
DISPLAY=$display import -window "$window" docs/window-failed-run.png
echo "wrote docs/window-idle.png and docs/window-failed-run.png"
