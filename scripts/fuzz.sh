#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a while, one
# after the other, on one core. What they find grows a working corpus in build-fuzz/;
# crashes land there too (crash-*). The tree's seeds under fuzz/corpus stay as they are.
#   scripts/fuzz.sh [SECONDS]     seconds per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/ensure-packages.sh clang cmake ninja-build pkg-config qt6-base-dev qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev libssl-dev zlib1g-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSARY_BUILD_FUZZERS=ON -DTESSARY_BUILD_TESTS=OFF -DTESSARY_BUILD_BENCH=OFF
targets=(fuzz_listingparsers fuzz_manualentry fuzz_cleanoutput fuzz_ownerchecks fuzz_versionanswer
         fuzz_ziparchive fuzz_binaryxml fuzz_signingblock fuzz_apkreader)
cmake --build build-fuzz --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    work="build-fuzz/fuzz/corpus-$target"
    mkdir -p "$work"
    echo "== $target ($seconds s)"
    log="build-fuzz/fuzz/$target.log"
    if ! (cd build-fuzz/fuzz && "./$target" -max_total_time="$seconds" -print_final_stats=1 \
            "corpus-$target" "../../fuzz/corpus/$target") >"$log" 2>&1; then
        status=1
    fi
    grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" "$log" || true
done
exit $status
