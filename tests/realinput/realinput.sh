#!/usr/bin/env bash
# Drives the program with real pointer and key events on a virtual X display
# it starts itself: a click, the arrow keys, a page-stack edge and a corner
# drag must each turn the book, told apart by grabs of the window. Any step
# that does not happen in time fails the run; the display and the program
# are ended in every case.
#
# realinput.sh <brevado executable> <runtime folder with System/ and Template/>
set -euo pipefail
program=$1
runtime=$2
for tool in Xvfb xdotool convert compare import; do
    command -v "$tool" >/dev/null || { echo "realinput: $tool is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    # BREVADO_REALINPUT_KEEP=<folder> keeps the grabs for a look.
    if [[ -n "${BREVADO_REALINPUT_KEEP:-}" ]]; then
        mkdir -p "$BREVADO_REALINPUT_KEEP"
        cp "$scratch"/*.png "$BREVADO_REALINPUT_KEEP"/ 2>/dev/null || true
    fi
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "realinput: $*" >&2
    [[ -f "$scratch/program.log" ]] && tail -n 80 "$scratch/program.log" >&2
    exit 1
}

# A display of its own: Xvfb names the free display it took.
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$scratch/display" ]] && break
    sleep 0.05
done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# A home and a runtime folder of its own: a program already running for this
# user would otherwise be handed the album and this one would end.
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# An album of twelve small pictures, opened as a folder album.
album="$scratch/album"
mkdir -p "$album"
colours=(firebrick seagreen royalblue goldenrod orchid teal chocolate slategray)
for i in $(seq -w 0 11); do
    convert -size 120x90 "xc:${colours[$((10#$i % 8))]}" "$album/p$i.png"
done

cd "$runtime"
# Under the sanitizers: X11's keyboard library reads past a string end in a
# way only the strict string check flags, and the program is ended by a
# signal here, so its leaks are not this test's to judge.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" "$program" "$album" \
    >"$scratch/program.log" 2>&1 &
program_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --limit 1 --name '^Brevado( |$)') || fail "no window"
xdotool windowsize "$window" 1200 860 windowmove "$window" 0 0
sleep 2

grab() { import -window "$window" "$scratch/$1.png"; }
# Pixels that differ between two grabs.
differ() { compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Waits for the book to settle after a turn: two grabs a moment apart agree.
settle() {
    local name=$1
    for _ in $(seq 40); do
        grab "$name-a"
        sleep 0.3
        grab "$name"
        [[ $(differ "$name-a" "$name") == 0 ]] && return 0
    done
    fail "the book did not come to rest ($name)"
}
expect_change() { (( $(differ "$1" "$2") > 500 )) || fail "$2 shows no turn after $1"; }
expect_same() { (( $(differ "$1" "$2") < 50 )) || fail "$2 is not the spread of $1"; }

# Window geometry: the book fills the window's client area.
read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
settle cover

# A click on the right page turns to the first spread.
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 2)) click 1
settle spread1
expect_change cover spread1

# Right arrow back to the cover, Left arrow forward again.
xdotool windowfocus --sync "$window" key Right
settle back
expect_same cover back
xdotool key Left
settle forward
expect_same spread1 forward

# A press in the lower right corner lifts the leaf; dragged past the book's
# left edge it lands there, and the next spread lies open.
xdotool mousemove --window "$window" $((width * 95 / 100)) $((height * 92 / 100)) mousedown 1
sleep 0.3
for x in $((width * 3 / 4)) $((width / 2)) $((width / 4)) 20 5; do
    xdotool mousemove --window "$window" "$x" $((height * 3 / 4))
    sleep 0.15
done
xdotool mouseup 1
settle spread2
expect_change spread1 spread2

# The reverse: a press in the lower left corner dragged past the book's
# right edge turns back to the first spread.
xdotool mousemove --window "$window" $((width * 5 / 100)) $((height * 92 / 100)) mousedown 1
sleep 0.3
for x in $((width / 4)) $((width / 2)) $((width * 3 / 4)) $((width - 20)) $((width - 5)); do
    xdotool mousemove --window "$window" "$x" $((height * 3 / 4))
    sleep 0.15
done
xdotool mouseup 1
settle reverse
expect_same spread1 reverse

# The left page-stack edge jumps to the front cover. Its control lies just
# left of the left page, whose edge is the first light column of the book's
# middle row.
row=$((height / 2))
page_left=$(convert "$scratch/reverse.png" -crop "${width}x1+0+${row}" -depth 8 txt:- \
    | awk -F'[(),: ]+' '!found && NR > 1 && $3 > 200 && $4 > 200 && $5 > 200 { print $1; found = 1 }')
[[ -n "$page_left" ]] || fail "no page found in the middle row"
edge=$((page_left - 4))
xdotool mousemove --window "$window" "$edge" "$row"
sleep 0.3
xdotool mousemove --window "$window" "$edge" $((row + 1)) click 1
settle jumped
expect_same cover jumped

echo "realinput: all turns seen"
