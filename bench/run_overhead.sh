#!/bin/bash
# What a whole headless run costs beyond its adb commands. For a screen on USB and for the
# pairing path, interleaved round by round, it times `tessary-setup setup ...` against a
# fast fake adb, and a plain shell loop that runs the very command lines the program ran
# (recorded from a warm-up run) back to back with the same fake. Prints the medians and
# the ratios, and the program's bare start-up for scale.
#
#   bench/run_overhead.sh [ROUNDS] [PROGRAM]      (defaults: 15, build/src/tessary-setup)
set -euo pipefail

rounds=${1:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
program=${2:-$here/build/src/tessary-setup}
[ -x "$program" ] || { echo "no program at $program (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
case $work in *[[:space:]]*) echo "the temporary folder's name has a space: $work" >&2; exit 1 ;; esac

# A private home: no stored preferences, history or adb choice of the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export ANDROID_HOME=$work/sdk
unset ANDROID_SDK_ROOT
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$ANDROID_HOME/platform-tools"
apk=$work/Tessary-2.3.1.apk
# A signed Tessary build: every run reads the APK before it installs anything.
"${MAKE_TEST_APK:-$here/build/bench/make_test_apk}" "$apk"

# The fake: dash, a healthy Android 14 screen's texts, one state file (device owner set).
adb=$ANDROID_HOME/platform-tools/adb
cp "$here/bench/fake_screen_adb.sh" "$adb"
chmod +x "$adb"

usb=(setup R58M40ABCDE --apk "$apk")
pairing=(setup --pair-address 192.168.1.50:37001 --code 123456 --apk "$apk")

now() { date +%s%N; }

# One run of the program; its wall time in nanoseconds on stdout.
timeProgram() {
    rm -f "$ANDROID_HOME/owner"
    local start end
    start=$(now)
    if ! "$program" "$@" >"$work/out" 2>&1; then
        echo "tessary-setup $* failed:" >&2
        cat "$work/out" >&2
        exit 1
    fi
    end=$(now)
    echo $((end - start))
}

# The recorded command lines, back to back; a pairing gets its code on stdin as the program gives it.
timeReplay() {
    rm -f "$ANDROID_HOME/owner"
    local start end line
    start=$(now)
    while read -r line; do
        # shellcheck disable=SC2086 # the recorded arguments hold no spaces
        case $line in
        "pair "*) printf '123456\n' | "$adb" $line >/dev/null 2>&1 || true ;;
        *) "$adb" $line </dev/null >/dev/null 2>&1 || true ;;
        esac
    done <"$1"
    end=$(now)
    echo $((end - start))
}

# Warm-up: the program's own command lines, recorded once per path.
for path in usb pairing; do
    declare -n arguments=$path
    FAKE_ADB_LOG=$work/$path.calls timeProgram "${arguments[@]}" >/dev/null
    echo "$path: $(wc -l <"$work/$path.calls") adb command lines"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f ms", ns / 1e6 }'; }

for file in usb.program usb.replay pairing.program pairing.replay start; do : >"$work/$file"; done
for ((round = 1; round <= rounds; round++)); do
    timeProgram "${usb[@]}" >>"$work/usb.program"
    timeReplay "$work/usb.calls" >>"$work/usb.replay"
    timeProgram "${pairing[@]}" >>"$work/pairing.program"
    timeReplay "$work/pairing.calls" >>"$work/pairing.replay"
    start=$(now)
    "$program" --version >/dev/null
    echo $(($(now) - start)) >>"$work/start"
done

start_ns=$(median <"$work/start")
echo "medians of $rounds rounds:"
for path in usb pairing; do
    program_ns=$(median <"$work/$path.program")
    replay_ns=$(median <"$work/$path.replay")
    printf '  %-8s tessary-setup %s, same commands from a shell loop %s, ratio %s (%s without the process start)\n' \
        "$path" "$(ms "$program_ns")" "$(ms "$replay_ns")" \
        "$(awk -v a="$program_ns" -v b="$replay_ns" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="$program_ns" -v s="$start_ns" -v b="$replay_ns" 'BEGIN { printf "%.2f", (a - s) / b }')"
done
echo "  tessary-setup --version (process start and exit): $(ms "$start_ns")"
