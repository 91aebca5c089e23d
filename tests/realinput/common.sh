# Shared by the real-input scenarios (tests/realinput/*.test.sh): a virtual X
# display of the scenario's own, a home folder and runtime folder of its own,
# the program started on it, and grabs of its window compared with
# ImageMagick. Every step has a time limit, and the program, any window
# manager and the display are ended on every way out.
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

# Everything of this run lies in one temporary folder: the home folder with
# the desktop's settings, cache and data folders, the runtime folder, the
# grabs and the logs. A program already running for this user (another
# scenario, another checkout's tests) would otherwise be handed the album and
# this one would end, or read that one's settings.
scratch=$(mktemp -d)
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

xvfb_pid=""
xvfb_pids=()
program_pid=""
wm_pid=""
window=""
width=0
height=0
# end_process <pid>: asks the process to end, and ends it outright if it has
# not within five seconds.
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    # BREVADO_REALINPUT_KEEP=<folder> keeps the grabs for a look.
    if [[ -n "${BREVADO_REALINPUT_KEEP:-}" ]]; then
        mkdir -p "$BREVADO_REALINPUT_KEEP/$scenario"
        cp "$scratch"/*.png "$BREVADO_REALINPUT_KEEP/$scenario"/ 2>/dev/null || true
    fi
    # The clients first, then whatever else the scenario started, and the
    # displays last.
    local pid
    [[ -n "$program_pid" ]] && end_process "$program_pid"
    [[ -n "$wm_pid" ]] && end_process "$wm_pid"
    for pid in $(jobs -p); do
        [[ " ${xvfb_pids[*]} " == *" $pid "* ]] || end_process "$pid"
    done
    for pid in "${xvfb_pids[@]}"; do
        end_process "$pid"
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
# A scenario ended by a signal (ctest's time limit, Ctrl+C) cleans up too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "realinput ($scenario): $*" >&2
    [[ -f "$scratch/program.log" ]] && tail -n 80 "$scratch/program.log" >&2
    exit 1
}

# start_display: a display of its own, numbered by the server itself: Xvfb
# takes the first number no running server holds, which the kernel hands to
# one server only, and writes it to the descriptor -displayfd names once it
# takes clients. DISPLAY names it from then on. A scenario that needs a
# second display calls it again; every display it started ends with it.
# A scenario may set realinput_screen (width x height x depth) before
# sourcing this file.
# The server ends with the scenario even when the scenario is killed
# outright and cannot clean up.
display_timeout=30
start_display() {
    local number_file="$scratch/display-${#xvfb_pids[@]}" log="$scratch/xvfb-${#xvfb_pids[@]}.log"
    local guard=()
    command -v setpriv >/dev/null && guard=(setpriv --pdeathsig TERM)
    : >"$number_file"
    "${guard[@]}" Xvfb -displayfd 3 -screen 0 "${realinput_screen:-1280x900x24}" -nolisten tcp \
        3>"$number_file" >"$log" 2>&1 &
    xvfb_pid=$!
    xvfb_pids+=("$xvfb_pid")
    local number="" deadline=$((SECONDS + display_timeout)) problem="gave no display within ${display_timeout} s"
    while (( SECONDS < deadline )); do
        # The number comes with its line end in one write: read takes it
        # only once the line is whole.
        read -r number <"$number_file" && [[ $number =~ ^[0-9]+$ ]] && break
        number=""
        kill -0 "$xvfb_pid" 2>/dev/null || { problem="ended before it gave a display"; break; }
        sleep 0.05
    done
    if [[ -z "$number" ]]; then
        echo "realinput ($scenario): Xvfb $problem:" >&2
        tail -n 20 "$log" >&2
        end_process "$xvfb_pid"
        return 1
    fi
    export DISPLAY=":$number"
    display_answers
}
# display_answers: this scenario's server still runs and takes a client. A
# server that ended leaves its number free for another scenario's server,
# which must not be taken for this one.
display_answers() {
    kill -0 "$xvfb_pid" 2>/dev/null && timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1
}
# open_display: a display that takes clients, in place of the scenario's
# current one.
open_display() {
    local attempt
    for attempt in 1 2 3; do
        [[ -n "$xvfb_pid" ]] && end_process "$xvfb_pid"
        xvfb_pid=""
        start_display && return 0
    done
    fail "Xvfb did not start"
}
open_display
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb

# start_window_manager: a window manager on the display, for the scenarios
# about what it does to the program's windows; it is ready once it names
# itself on the root window.
start_window_manager() {
    local tool
    for tool in openbox xprop; do
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
    openbox >"$scratch/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$scratch/wm.log" >&2
    fail "the window manager did not start"
}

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
# for its window, and places it at the top left at 1200 x 860: done once the
# window has that size and the program has no work left, or after two
# seconds (a window manager may keep the size it chose).
start_program() {
    launch_program "$@"
    xdotool windowsize "$window" 1200 860 windowmove "$window" 0 0
    for _ in $(seq 20); do
        read_geometry
        ((width == 1200 && height == 860)) && ! busy && break
        sleep 0.1
    done
    read_geometry
}

# await_album: the window's caption names an album ("Folder : " or "Book : "
# and its path), once it has opened one; at most 30 seconds.
await_album() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        [[ $(xdotool getwindowname "$window" 2>/dev/null) == *" : "* ]] && return 0
        sleep 0.1
    done
    fail "no album opened: the caption is '$(xdotool getwindowname "$window" 2>/dev/null)'"
}

# read_geometry: the window's client size into width and height.
read_geometry() {
    read -r width height < <(xdotool getwindowgeometry --shell "$window" \
        | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
}

# grab_window <window> <name>: a grab of that window. It leaves out the time
# it was taken, so that two grabs of the same pixels are the same file, and
# is packed the quickest way, at a fifth of the time the best packing takes.
grab_window() { import -window "$1" -strip -quality 10 "$scratch/$2.png"; }
grab() { grab_window "$window" "$1"; }
# A grab of the whole screen, for what the program shows outside its window.
grab_screen() { grab_window root "$1"; }
# Pixels that differ between two grabs.
# Counts past a million come as 1.2e+06 and are read as whole numbers; an
# error of compare stays text, which no comparison takes.
differ() {
    compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1 \
        | awk '$1 ~ /^[0-9.]+(e[+-]?[0-9]+)?$/ { printf "%d\n", $1; next } { print $1 }'
}
# busy: the program or the display server has work under way, one of their
# threads running or waiting for a processor. On a loaded machine the
# program may not have been given the processor yet to answer a key or a
# click at all, and a window alike in two grabs is not yet at rest then.
busy() {
    local pid
    for pid in $program_pid $xvfb_pid; do
        grep -qs '^State:[[:space:]]*R' /proc/"$pid"/task/*/status && return 0
    done
    return 1
}
# settle <name> [grab_screen]: waits for the window (or the screen) to settle
# after a change: two grabs a moment apart are the same file, and neither
# the program nor the display server had work left between them. At most 30
# seconds.
settle() {
    local name=$1 take=${2:-grab} deadline=$((SECONDS + 30)) idle
    "$take" "$name-a"
    while ((SECONDS < deadline)); do
        sleep 0.3
        idle=yes
        busy && idle=no
        "$take" "$name"
        cmp -s "$scratch/$name-a.png" "$scratch/$name.png" && [[ $idle == yes ]] && return 0
        mv "$scratch/$name.png" "$scratch/$name-a.png"
    done
    fail "the window did not come to rest ($name)"
}
# shown_windows: the windows shown on the display, of whichever program, in
# one line for await_menu.
shown_windows() { echo " $(xdotool search --onlyvisible --name '' 2>/dev/null | tr '\n' ' ') "; }
# await_menu <shown windows> <tenths of a second> [<left of>]: a menu of the
# menu bar is the window, of whichever program, that shows under the bar and
# was not among <shown windows>; one left of x = 80 (the default) opened
# under the bar's first title. Looked for that long: its id into menu (empty
# when none showed), its place and size into X, Y, WIDTH and HEIGHT.
await_menu() {
    local shown_before=$1 left_of=${3:-80} candidate geometry
    menu=""
    for _ in $(seq "$2"); do
        for candidate in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            [[ "$shown_before" == *" $candidate "* ]] && continue
            geometry=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null) || continue
            eval "$geometry"
            if ((Y < 80 && X < left_of && HEIGHT > 100)); then
                menu=$candidate
                return 0
            fi
        done
        sleep 0.1
    done
}
# batch_menu <keys…>: Edit > Batch opened from the menu bar, then the keys
# pressed in it, one after the other, and Return. Alt+E opens Edit on Select
# Objects, Down goes to Batch, Right opens it on its first item, Select.
batch_menu() {
    xdotool windowfocus --sync "$window" key alt+e
    sleep 0.5
    press_keys Down Right "$@" Return
}
# batch_select_all: Edit > Batch > Select > All: Right opens Select, and Up
# comes round to All whichever of the page items are offered.
batch_select_all() {
    batch_menu Right Up
    sleep 0.5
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
crop() { convert "$scratch/$1.png" -crop "$3" +repage -strip -quality 10 "$scratch/$2.png"; }
# pixels_of <grab> <band> <colour> [fuzz]: the pixels of about that colour in
# a band of the grab.
pixels_of() {
    convert "$scratch/$1.png" -crop "$2" +repage -alpha off -fuzz "${4:-20}%" -transparent "$3" -alpha extract -negate \
        -format '%[fx:int(mean*w*h)]' info:
}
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

# press_keys <key>…: the keys one after another, each given half a second
# to open or walk a menu.
press_keys() {
    local key
    for key; do
        xdotool key "$key"
        sleep 0.5
    done
}
# annotate_cover <grab> <text>: with the book closed on its front cover (the
# window grabbed as <grab>), Edit > Insert Annotation > Right Page, chosen in
# the menu bar, opens a new box in the editor with its "Annotation" tool
# window, the text is typed into it, and a press on the desk beside the book
# ends the edit. Alt+E opens the Edit menu on Select Objects; Down goes to
# Batch, the second Down passes the disabled items to Insert Annotation,
# Right opens its submenu on its one enabled item, Right Page. Leaves the
# grabs "editing", "typed" and "ended".
annotate_cover() {
    xdotool windowfocus --sync "$window" key alt+e
    sleep 0.5
    press_keys Down Down Right Return
    settle editing
    expect_change "$1" editing
    timeout 10 xdotool search --sync --onlyvisible --name '^Annotation$' >/dev/null \
        || fail "the Annotation tool window did not open"
    xdotool type --delay 40 "$2"
    settle typed
    expect_change editing typed
    xdotool mousemove --window "$window" $((width / 4)) $((height / 2)) click 1
    expect_closed Annotation "the edit did not end"
    settle ended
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
