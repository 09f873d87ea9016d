#!/bin/sh
# A fast fake adb for the benchmarks: a healthy Android 14 screen on USB (R58M40ABCDE) or
# over Wi-Fi, in dash. Installed as <folder>/platform-tools/adb; <folder>/owner is its one
# piece of state (device owner set). FAKE_ADB_LOG names a file that gets every command
# line; FAKE_ADB_CHECK_DELAY (seconds) slows each read of the screen's check, like a
# screen that answers slowly.
state=${0%/platform-tools/adb}
[ -z "${FAKE_ADB_LOG:-}" ] || echo "$*" >>"$FAKE_ADB_LOG"
checking() { [ -z "${FAKE_ADB_CHECK_DELAY:-}" ] || sleep "$FAKE_ADB_CHECK_DELAY"; }
case "$*" in
version)
    printf 'Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\n' ;;
"mdns check")
    echo 'mdns daemon version [Openscreen discovery 0.0.0]' ;;
start-server)
    printf '* daemon not running; starting now at tcp:5037\n* daemon started successfully\n' >&2 ;;
"mdns services")
    printf 'List of discovered mdns services\nadb-R58M123ABCD-Xyz12a-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\nadb-R58M123ABCD-Xyz12a\t_adb-tls-connect._tcp\t192.168.1.50:41567\n\n' ;;
"devices -l")
    printf 'List of devices attached\nR58M40ABCDE            device usb:1-1 product:a52qnsxx model:Panel_A10 device:a52q transport_id:1\n\n' ;;
"pair "*)
    printf 'Enter pairing code: '
    read -r code
    echo "Successfully paired to $2 [guid=adb-R58M123ABCD-Xyz12a]" ;;
"connect "*)
    echo "connected to $2" ;;
*" wait-for-device") ;;
*" getprop ro.product.model") checking; echo 'Panel A10' ;;
*" getprop ro.build.version.release") checking; echo 14 ;;
*" getprop ro.serialno") checking; echo R58M123ABCD ;;
*" getprop ro.build.version.sdk") checking; echo 34 ;;
*" dpm list-owners")
    if [ -e "$state/owner" ]; then
        printf '1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n'
    else
        echo 'no owners'
    fi ;;
*" dumpsys account") checking; printf 'User UserInfo{0:Owner:c13}:\n  Accounts: 0\n\n  Active Sessions: 0\n' ;;
*" pm list users") checking; printf 'Users:\n\tUserInfo{0:Owner:c13} running\n' ;;
*" install -r -g "*) printf 'Performing Streamed Install\nSuccess\n' ;;
*" dpm remove-active-admin "*)
    printf "\nException occurred while executing 'remove-active-admin':\njava.lang.SecurityException: Attempt to remove non-test admin ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver} 0\n" >&2
    exit 255 ;;
*" dpm set-device-owner "*)
    : >"$state/owner"
    printf 'Success: Device owner set to package com.tessary.app/.AdminReceiver\nActive admin set to component com.tessary.app/.AdminReceiver\n' ;;
*" settings put global "*) printf '%s\n' "$8" >"$state/global.$7" ;;
*" settings get global "*) cat "$state/global.$7" 2>/dev/null || echo null ;;
*" monkey "*)
    printf 'Events injected: 1\n## Network stats: elapsed time=35ms (0ms mobile, 0ms wifi, 35ms not connected)\n' ;;
*)
    echo "fake adb: no answer for: $*" >&2
    exit 1 ;;
esac
