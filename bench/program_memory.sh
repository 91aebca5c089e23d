#!/bin/bash
# The program's resident size with an album open, as a user starts it: the
# built program on a display of its own at 1920 x 1080 (Xvfb, with openbox
# when installed so that the window is maximized), a home of its own, the
# album or folder given on the command line. After the given seconds (20 by
# default: the album is open and its pages loaded) it prints the resident
# size (VmRSS) and its parts from /proc, then ends the program and the
# display.
#
#   bench/program_memory.sh <runtime folder> <album or folder> [seconds]
#
# With PROGRAM_MEMORY_FILES=<n> it also lists the n mapped files with the
# most resident pages (of at least 256 KiB each).
#
# With PROGRAM_MEMORY_TURNS=<n> it then turns the book forward n times with
# the Left key (xdotool), one press every PROGRAM_MEMORY_GAP seconds (2 by
# default), waits PROGRAM_MEMORY_GAP seconds more and prints the sizes again.
# The first VmHWM is the peak from the start; it is set back to the resident
# size before the turns (through /proc/<pid>/clear_refs), so the second is
# the peak while the pages turned.
#
# e.g. bench/program_memory.sh build-release/runtime ~/Pictures/holiday 30
#      PROGRAM_MEMORY_TURNS=20 bench/program_memory.sh build-release/runtime ~/Pictures/holiday 30
set -euo pipefail
runtime=$(cd "$1" && pwd)
album=$(realpath "$2")
seconds=${3:-20}
turns=${PROGRAM_MEMORY_TURNS:-0}
gap=${PROGRAM_MEMORY_GAP:-2}
tools=(Xvfb)
[[ $turns != 0 ]] && tools+=(xdotool)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "program_memory: $tool is missing" >&2; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_bench_display program_memory
fresh_bench_home

(cd "$runtime" && exec ./brevado "$album") >"$scratch/program.log" 2>&1 &
program=$!
sleep "$seconds"
kill -0 "$program" 2>/dev/null || { echo "program_memory: the program ended" >&2; exit 1; }
sizes() {
    awk '/^(VmRSS|VmHWM|RssAnon|RssFile|RssShmem):/ { printf "%-9s %7.1f MiB\n", $1, $2 / 1024 }' "/proc/$program/status"
}
sizes
if [[ $turns != 0 ]]; then
    window=$(xdotool search --onlyvisible --limit 1 --name '^Brevado( |$)') \
        || { echo "program_memory: no window to turn" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    echo 5 >"/proc/$program/clear_refs"
    for _ in $(seq "$turns"); do
        xdotool key Left
        sleep "$gap"
    done
    sleep "$gap"
    kill -0 "$program" 2>/dev/null || { echo "program_memory: the program ended while turning" >&2; exit 1; }
    echo "after $turns turns:"
    sizes
fi
# What the file-backed pages (RssFile) are: the resident size of each mapped
# file, the largest first.
if [[ ${PROGRAM_MEMORY_FILES:-0} != 0 ]]; then
    awk '/^[0-9a-f]+-[0-9a-f]+ / { file = (NF >= 6 && $6 ~ /^\//) ? $6 : "" }
         /^Rss:/ && file != "" { rss[file] += $2 }
         END { for (f in rss) if (rss[f] >= 256) printf "%7.1f MiB  %s\n", rss[f] / 1024, f }' \
        "/proc/$program/smaps" | sort -rn | head -n "$PROGRAM_MEMORY_FILES"
fi
