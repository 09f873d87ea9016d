#!/bin/bash
# How much a published run gains by fetching the APK while the screen is checked. A loopback
# server serves a large APK at a limited rate; the fake adb's screen answers each read of the
# check slowly. Interleaved round by round, with an empty APK cache each time:
#   - `tessary-setup setup SCREEN --server URL` (the published build),
#   - the same with OLD_PROGRAM, when given (a build that fetches only at its step),
#   - the same run with a local APK (`--apk FILE`: the steps without the download),
#   - `curl -s -o F URL` (the download alone).
# Prints the medians. Fetching ahead, the published run should take about as long as the
# local one, the older way about one download longer.
#
#   bench/published_run.sh [ROUNDS] [SIZE_MB] [RATE_MB_PER_S] [CHECK_DELAY_S] [OLD_PROGRAM]
#   (defaults: 5, 30, 10, 0.9, none; the program is build/src/tessary-setup, or $PROGRAM)
set -euo pipefail

rounds=${1:-5}
size_mb=${2:-30}
rate_mb=${3:-10}
export FAKE_ADB_CHECK_DELAY=${4:-0.9}
old=${5:-}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${PROGRAM:-$here/build/src/tessary-setup}
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }
[ -z "$old" ] || [ -x "$old" ] || { echo "no program at $old" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is needed" >&2; exit 1; }

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export ANDROID_HOME=$work/sdk
unset ANDROID_SDK_ROOT
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$ANDROID_HOME/platform-tools"
adb=$ANDROID_HOME/platform-tools/adb
cp "$here/bench/fake_screen_adb.sh" "$adb"
chmod +x "$adb"
apk=$work/Tessary-2.3.1.apk
# Signed Tessary builds (every run reads the APK before it installs anything): a small one
# for the local runs and one of SIZE_MB that the server sends.
make_apk=${MAKE_TEST_APK:-$here/build/bench/make_test_apk}
"$make_apk" "$apk"
"$make_apk" "$work/published.apk" "$size_mb"

# The server: the version record and the APK of SIZE_MB, sent at RATE_MB_PER_S.
python3 - "$work/published.apk" "$((rate_mb << 20))" "$work/port" <<'SERVER' &
import hashlib, http.server, json, os, sys, time

apk_path, rate, port_file = sys.argv[1], float(sys.argv[2]), sys.argv[3]
chunk = 64 << 10
with open(apk_path, "rb") as apk_file:
    body = apk_file.read()
size = len(body)
digest = hashlib.sha256(body)
record = json.dumps({"versionName": "9.9.9", "url": "/files/Tessary-9.9.9.apk",
                     "sha256": digest.hexdigest()}).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        if self.path.startswith("/api/app/version"):
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(record)))
            self.end_headers()
            self.wfile.write(record)
            return
        if self.path != "/files/Tessary-9.9.9.apk":
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/vnd.android.package-archive")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        start, sent = time.monotonic(), 0
        try:
            while sent < size:
                piece = body[sent:sent + chunk]
                self.wfile.write(piece)
                sent += len(piece)
                ahead = sent / rate - (time.monotonic() - start)
                if ahead > 0:
                    time.sleep(ahead)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
SERVER
server_pid=$!
for _ in $(seq 100); do [ -e "$work/port" ] && break; sleep 0.1; done
[ -e "$work/port" ] || { echo "the server did not start" >&2; exit 1; }
url=http://127.0.0.1:$(cat "$work/port")

now() { date +%s%N; }

# One run from an empty cache and a screen without owner; its wall time in nanoseconds.
timeRun() {
    local binary=$1 start end
    shift
    rm -rf "$ANDROID_HOME/owner" "$XDG_DATA_HOME/TessarySetup"
    start=$(now)
    if ! "$binary" setup R58M40ABCDE "$@" >"$work/out" 2>&1; then
        echo "$binary setup R58M40ABCDE $* failed:" >&2
        cat "$work/out" >&2
        exit 1
    fi
    end=$(now)
    echo $((end - start))
}

timeCurl() {
    local start end
    rm -f "$work/curl.apk"
    start=$(now)
    curl -s -o "$work/curl.apk" "$url/files/Tessary-9.9.9.apk"
    end=$(now)
    echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
s() { awk -v ns="$1" 'BEGIN { printf "%.2f s", ns / 1e9 }'; }

for file in new old local download; do : >"$work/$file"; done
for ((round = 1; round <= rounds; round++)); do
    timeRun "$program" --server "$url" >>"$work/new"
    [ -z "$old" ] || timeRun "$old" --server "$url" >>"$work/old"
    timeRun "$program" --apk "$apk" >>"$work/local"
    timeCurl >>"$work/download"
done

new_ns=$(median <"$work/new")
local_ns=$(median <"$work/local")
download_ns=$(median <"$work/download")
echo "medians of $rounds rounds ($size_mb MB at $rate_mb MB/s, each check read ${FAKE_ADB_CHECK_DELAY} s):"
echo "  published run:                  $(s "$new_ns")"
if [ -n "$old" ]; then
    old_ns=$(median <"$work/old")
    echo "  published run, older build:     $(s "$old_ns") (ends $(s $((old_ns - new_ns))) later)"
fi
echo "  local APK run (no download):    $(s "$local_ns")"
echo "  download alone (curl -o):       $(s "$download_ns")"
echo "  local run + download:           $(s $((local_ns + download_ns))) (the published run without fetching ahead)"
