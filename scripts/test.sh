#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer with warnings as errors, and runs every test
# headless. Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-test"
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"
# Line tables are all a sanitizer report needs of the debug information, and
# cost a quarter less compile time than full debug information.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
    -DBREVADO_SANITIZE=ON -DBREVADO_WERROR=ON -DBREVADO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"

source "$root/scripts/test-env.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# Bad-input testing: each libFuzzer target (tests/fuzz) reads every seed once,
# then explores from them for a short while in a scratch corpus, so the
# committed seeds stay as they are. Any crash, sanitizer report, leak or slow
# input fails the run; the input is kept in build-fuzz/fuzz-artifacts/. The
# exploration starts from a fixed seed, so that a run that passed on one
# machine passes alike on another: longer runs with fresh seeds (README) are
# how new faults are looked for.
# Needs clang, which install-deps.sh installs.
if command -v clang++ >/dev/null; then
    fuzz_build="$root/build-fuzz"
    fuzz_seconds=20
    cmake -S "$root" -B "$fuzz_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBREVADO_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVADO_WERROR=ON >/dev/null
    cmake --build "$fuzz_build" -j "$jobs"

    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$fuzz_build/fuzz-artifacts"

    # fuzz_target <name>: the seeds, then the exploration; on failure the
    # log's end, and a status that fails the run.
    fuzz_target() {
        local target=$1 seeds="$root/tests/fuzz/corpus/$1" log="$scratch/$1.log"
        local options=(-timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -seed=1
                       -dict="$root/tests/fuzz/$target.dict"
                       -artifact_prefix="$fuzz_build/fuzz-artifacts/$target-")
        mkdir "$scratch/$target"
        if ! "$fuzz_build/fuzz_$target" "${options[@]}" -runs=0 "$seeds" >"$log" 2>&1 \
            || ! "$fuzz_build/fuzz_$target" "${options[@]}" -max_total_time="$fuzz_seconds" \
                "$scratch/$target" "$seeds" >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "fuzz_$target failed; the input is in $fuzz_build/fuzz-artifacts/" >&2
            return 1
        fi
        awk -v name="fuzz_$target" '
            /^Done [0-9]+ runs in/ { runs = $2; seconds = $5 }
            /stat::average_exec_per_sec/ { speed = $2 }
            /stat::peak_rss_mb/ { rss = $2 }
            /\tDONE / { for (i = 1; i < NF; ++i) if ($i == "cov:") cov = $(i + 1) }
            END { printf "%s: %d runs in %d s (%d exec/s), coverage %d, peak RSS %d MB\n",
                         name, runs, seconds, speed, cov, rss }' "$log" >"$scratch/$target.summary"
    }

    # Each target explores on one thread for a fixed time, so they run side
    # by side, one per core: the same runs in a fraction of the time.
    targets=(inifile attributes package ptkscan rtf ptkread settings jpegturn)
    running=0
    failed=0
    for target in "${targets[@]}"; do
        if ((running >= jobs)); then
            wait -n || failed=1
            running=$((running - 1))
        fi
        fuzz_target "$target" &
        running=$((running + 1))
    done
    while ((running > 0)); do
        wait -n || failed=1
        running=$((running - 1))
    done
    for target in "${targets[@]}"; do
        [[ ! -f $scratch/$target.summary ]] || cat "$scratch/$target.summary"
    done
    ((failed == 0)) || exit 1
fi
