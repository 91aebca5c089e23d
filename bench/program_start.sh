#!/bin/bash
# The time from starting the program to its painted cover, as a user starts
# it, against a bare Qt main window (bench_barewindow: a menu bar and a
# toolbar) measured the same way in the same run: each on the same display
# of its own at 1920 x 1080 (Xvfb, with openbox when installed so that the
# windows are maximized), each start with a home of its own, the programs
# taken in turns round after round. Each prints "painted <microseconds>" on
# stderr when BREVADO_PAINT_STAMP is set: the bare window once its first
# paint has gone to the display, the program once its cover, with the cover
# page's own picture, has. The time counts from just before the program is
# started. Prints each start's time, then the median, least and most of
# each.
#
#   bench/program_start.sh <rounds> <album or folder> <bench_barewindow> <runtime folder>...
#
# e.g. bench/program_start.sh 15 ~/Pictures/holiday build-bench/bench/bench_barewindow \
#          /tmp/old/runtime build-bench/runtime
#
# With PROGRAM_START_CORES=<list> (as taskset takes it, e.g. 3) every program
# runs on those cores alone, so that on a loaded machine each side of the
# comparison gets the same share of the same cores.
set -euo pipefail
rounds=$1
album=$(realpath "$2")
bare=$(realpath "$3")
shift 3
programs=("$bare")
for runtime in "$@"; do programs+=("$(cd "$runtime" && pwd)/brevado"); done
command -v Xvfb >/dev/null || { echo "program_start: Xvfb is missing" >&2; exit 1; }
pin=()
[[ -n ${PROGRAM_START_CORES:-} ]] && pin=(taskset -c "$PROGRAM_START_CORES")

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_bench_display program_start
export BREVADO_PAINT_STAMP=1

# start_once <executable>: prints the milliseconds from its start to its
# painted stamp.
start_once() {
    local executable=$1 log="$scratch/log"
    fresh_bench_home
    (cd "$(dirname "$executable")" && echo "start ${EPOCHREALTIME/./}" >&2 && exec "${pin[@]}" "$executable" "$album") 2>"$log" &
    program=$!
    local painted=""
    for _ in $(seq 2000); do
        painted=$(awk '$1 == "painted" { print $2; exit }' "$log")
        [[ -n "$painted" ]] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.01
    done
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    program=""
    [[ -n "$painted" ]] || { echo "program_start: $executable printed no paint" >&2; tail -n 20 "$log" >&2; exit 1; }
    local start
    start=$(awk '$1 == "start" { print $2; exit }' "$log")
    echo $(( (painted - start) / 1000 ))
}

declare -A times
for round in $(seq "$rounds"); do
    line="round $round:"
    for executable in "${programs[@]}"; do
        ms=$(start_once "$executable")
        times[$executable]+="$ms "
        line+=" $ms"
        sleep 0.3
    done
    echo "$line ms"
done
for executable in "${programs[@]}"; do
    # shellcheck disable=SC2086
    printf '%s\n' ${times[$executable]} | sort -n |
        awk -v name="$executable" '{ v[NR] = $1 } END { printf "%s: median %d ms, least %d, most %d (%d starts)\n", name, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done
