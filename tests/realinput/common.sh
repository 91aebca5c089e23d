# Shared by the real-input scenarios (tests/realinput/*.test.sh): a virtual X
# display of the scenario's own, a home folder and runtime folder of its own,
# the program started on it, and grabs of its window compared with
# ImageMagick. Every step has a time limit, and the display and the program
# are ended in every case.
#
# A scenario is run as: <scenario>.test.sh <brevado executable> <runtime folder>
# and starts with:
#     source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
set -euo pipefail
program=$1
runtime=$2
for tool in Xvfb xdotool convert compare import; do
    command -v "$tool" >/dev/null || { echo "realinput: $tool is missing" >&2; exit 1; }
done
scenario=$(basename "$0" .test.sh)

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
window=""
width=0
height=0
cleanup() {
    # BREVADO_REALINPUT_KEEP=<folder> keeps the grabs for a look.
    if [[ -n "${BREVADO_REALINPUT_KEEP:-}" ]]; then
        mkdir -p "$BREVADO_REALINPUT_KEEP/$scenario"
        cp "$scratch"/*.png "$BREVADO_REALINPUT_KEEP/$scenario"/ 2>/dev/null || true
    fi
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "realinput ($scenario): $*" >&2
    [[ -f "$scratch/program.log" ]] && tail -n 80 "$scratch/program.log" >&2
    exit 1
}

# A display of its own. A scenario may set realinput_screen (width x height x
# depth) before sourcing this file. Its number is drawn at random from a wide
# range, not the first free one: a server of another scenario that is ending
# as this one starts may still remove its socket, and with it the socket of a
# new server that took the same number. A display that takes no client is
# started again under another number.
start_display() {
    local number=$((1000 + RANDOM % 30000))
    [[ -e "/tmp/.X$number-lock" ]] && return 1
    Xvfb ":$number" -screen 0 "${realinput_screen:-1280x900x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    local owner=""
    for _ in $(seq 100); do
        # Taken by another server: try another number.
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        owner=$( { tr -d ' ' <"/tmp/.X$number-lock"; } 2>/dev/null || true)
        [[ -S "/tmp/.X11-unix/X$number" && -n "$owner" ]] && break
        sleep 0.05
    done
    # Two scenarios that drew the same number both see the socket; the lock
    # names the one server that has it, and the other tries another number.
    [[ "$owner" == "$xvfb_pid" ]] || return 1
    export DISPLAY=":$number"
    # Twice, a moment apart, that it takes a client.
    display_answers && sleep 0.3 && display_answers
}
display_answers() { timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; }
# open_display: a display that takes clients, in place of any earlier one.
open_display() {
    local attempt
    for attempt in 1 2 3 4 5; do
        if [[ -n "$xvfb_pid" ]]; then
            kill "$xvfb_pid" 2>/dev/null || true
            wait "$xvfb_pid" 2>/dev/null || true
        fi
        xvfb_pid=""
        start_display && return 0
    done
    fail "Xvfb did not start"
}
open_display
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# A home and a runtime folder of its own: a program already running for this
# user would otherwise be handed the album and this one would end. The
# desktop's settings, cache and data folders lie in that home too.
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# make_album <folder> <count>: a folder of small pictures in eight colours.
make_album() {
    local folder=$1 count=$2
    local colours=(firebrick seagreen royalblue goldenrod orchid teal chocolate slategray)
    mkdir -p "$folder"
    for i in $(seq 0 $((count - 1))); do
        convert -size 120x90 "xc:${colours[$((i % 8))]}" "$(printf '%s/p%02d.png' "$folder" "$i")"
    done
}

# closed_book_defaults: the user's default album settings start every album
# closed on its front cover ("Start with open book" off; the built-in
# default opens it at its first page), for the scenarios that begin there.
closed_book_defaults() {
    mkdir -p "$XDG_CONFIG_HOME/RedurarUzove"
    printf '[Options]\r\nmiscellaneous=Miscellaneous  FALSE TRUE FALSE FALSE TRUE \r\n' \
        >"$XDG_CONFIG_HOME/RedurarUzove/Config.ini"
}

# launch_program <arguments…>: starts the program in the runtime folder and
# returns as soon as its window shows (looked for every 20 ms). A program that
# could not reach the display is started again on a display opened anew: on
# a busy machine a server may be gone between two scenario steps, and the
# scenario is not about that.
launch_program() {
    local attempt
    for attempt in 1 2 3; do
        display_answers || open_display
        # Under the sanitizers: X11's keyboard library reads past a string end
        # in a way only the strict string check flags, and the program is
        # ended by a signal here, so its leaks are not this test's to judge.
        (cd "$runtime" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" \
            "$program" "$@") >"$scratch/program.log" 2>&1 &
        program_pid=$!
        window=""
        for _ in $(seq 1500); do
            window=$(xdotool search --onlyvisible --limit 1 --name '^Brevado( |$)' 2>/dev/null) && return 0
            kill -0 "$program_pid" 2>/dev/null || break
            sleep 0.02
        done
        kill -0 "$program_pid" 2>/dev/null || {
            wait "$program_pid" 2>/dev/null || true
            program_pid=""
            (( attempt < 3 )) && grep -q "could not connect to display" "$scratch/program.log" && continue
            fail "the program ended"
        }
        fail "no window"
    done
}

# start_program <arguments…>: starts the program in the runtime folder, waits
# for its window, and places it at the top left at 1200 x 860.
start_program() {
    launch_program "$@"
    xdotool windowsize "$window" 1200 860 windowmove "$window" 0 0
    sleep 2
    read_geometry
}

# read_geometry: the window's client size into width and height.
read_geometry() {
    read -r width height < <(xdotool getwindowgeometry --shell "$window" \
        | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
}

grab() { import -window "$window" "$scratch/$1.png"; }
# A grab of the whole screen, for what the program shows outside its window.
grab_screen() { import -window root "$scratch/$1.png"; }
# Pixels that differ between two grabs.
# Counts past a million come as 1.2e+06 and are read as whole numbers; an
# error of compare stays text, which no comparison takes.
differ() {
    compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1 \
        | awk '$1 ~ /^[0-9.]+(e[+-]?[0-9]+)?$/ { printf "%d\n", $1; next } { print $1 }'
}
# settle <name> [grab_screen]: waits for the window (or the screen) to settle
# after a change: two grabs a moment apart agree.
settle() {
    local name=$1 take=${2:-grab}
    for _ in $(seq 40); do
        "$take" "$name-a"
        sleep 0.3
        "$take" "$name"
        [[ $(differ "$name-a" "$name") == 0 ]] && return 0
    done
    fail "the window did not come to rest ($name)"
}
# turn_by_hand: a press in the book's lower right corner lifts the leaf, and
# a drag past the book's left edge lands it there.
turn_by_hand() {
    xdotool mousemove --window "$window" $((width * 95 / 100)) $((height * 92 / 100)) mousedown 1
    sleep 0.3
    for x in $((width * 3 / 4)) $((width / 2)) $((width / 4)) 20 5; do
        xdotool mousemove --window "$window" "$x" $((height * 3 / 4))
        sleep 0.15
    done
    xdotool mouseup 1
}
# crop <grab> <name> <geometry>: a part of a grab, as a grab of its own.
crop() { convert "$scratch/$1.png" -crop "$3" +repage "$scratch/$2.png"; }
# The lines of the contents page, top down: the middle of each line's dot
# leaders in a band near the right edge of the right page, clear of the
# heading. The book's dark surroundings give taller runs and are left out,
# the page edges below the lines break the lines' even spacing.
contents_rows() {
    convert "$scratch/$1.png" -crop "8x${height}+$((width * 88 / 100))+0" +repage -colorspace Gray \
        -threshold 50% -scale "1x${height}!" -depth 8 txt:- \
        | awk -F'[(),: ]+' '
            function flush() { if (count > 0 && count <= 4) marks[n++] = first + int(count / 2); count = 0 }
            NR > 1 && $3 < 250 { if ($2 != last + 1) flush(); if (count == 0) first = $2; count++; last = $2 }
            END {
                flush()
                for (i = 0; i < n; i++) {
                    if (i >= 2 && (marks[i] - marks[i - 1] - marks[1] + marks[0]) ^ 2 > 4)
                        break
                    print marks[i]
                }
            }'
}

expect_change() { (( $(differ "$1" "$2") > 500 )) || fail "$2 shows no change after $1"; }
expect_same() { (( $(differ "$1" "$2") < 50 )) || fail "$2 is not the picture of $1"; }
# expect_closed <title> <what failed>: the window of that title is gone
# within five seconds.
expect_closed() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
        sleep 0.1
    done
    fail "$2"
}
