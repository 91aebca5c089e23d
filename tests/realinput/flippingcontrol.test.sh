#!/usr/bin/env bash
# The flipping control floats over the window under a window manager: its
# frame shows its title with a close box only, and while it is shown the book
# still turns by key and by hand, its page number following each turn as the
# command shows it when it opens.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v openbox >/dev/null || fail "openbox is missing"
command -v xprop >/dev/null || fail "xprop is missing"
openbox >/dev/null 2>&1 &
sleep 1

make_album "$scratch/album" 12
start_program "$scratch/album"
settle opened

control=""
# open_control <name>: Tools > "Flipping Control..." (the menu's first item),
# the control found and grabbed, with the screen around it.
open_control() {
    xdotool windowfocus --sync "$window" key alt+t
    sleep 0.5
    xdotool key Return
    control=""
    for _ in $(seq 50); do
        control=$(xdotool search --onlyvisible --name '^Flipping Control$' 2>/dev/null | head -n 1) && break
        sleep 0.1
    done
    [[ -n "$control" ]] || fail "the flipping control did not show"
    sleep 1
    grab_control "$1"
}
# grab_control <name>: the control, the screen around it, and the control's
# page number alone (its yellow label) as <name>.png.
grab_control() {
    import -window "$control" "$scratch/$1-control.png"
    import -window root "$scratch/$1-screen.png"
    convert "$scratch/$1-control.png" -crop 80x22+60+8 +repage "$scratch/$1.png"
}
# Two page numbers differ in a few digits' pixels.
expect_number_change() { (( $(differ "$1" "$2") > 10 )) || fail "$2 shows the page number of $1"; }
# close_control: its Close button, at its lower right.
close_control() {
    xdotool mousemove --window "$control" 167 51 click 1
    xdotool mousemove --window "$window" 5 $((height - 5))
    expect_closed "Flipping Control" "the flipping control did not close"
}

open_control control
# The frame offers no maximize or minimize button: the title has the room.
hints=$(xprop -id "$control" _NET_WM_ALLOWED_ACTIONS _NET_WM_WINDOW_TYPE)
grep -q '_NET_WM_ACTION_MAXIMIZE' <<<"$hints" && fail "the control's frame offers maximizing: $hints"
grep -q '_NET_WM_ACTION_MINIMIZE' <<<"$hints" && fail "the control's frame offers minimizing: $hints"

# A key turns the book while the control is shown (Left turns forward).
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key Left
settle by-key
expect_change opened by-key
grab_control control-by-key
expect_number_change control control-by-key
close_control
open_control control-reopened-key
expect_same control-by-key control-reopened-key

# A corner dragged by hand turns it on, the control following again.
xdotool mousemove --window "$window" $((width * 95 / 100)) $((height * 92 / 100)) mousedown 1
sleep 0.3
for x in $((width * 3 / 4)) $((width / 2)) $((width / 4)) 20 5; do
    xdotool mousemove --window "$window" "$x" $((height * 3 / 4))
    sleep 0.15
done
xdotool mouseup 1
settle by-hand
expect_change by-key by-hand
grab_control control-by-hand
expect_number_change control-reopened-key control-by-hand
close_control
open_control control-reopened-hand
expect_same control-by-hand control-reopened-hand

echo "realinput ($scenario): the flipping control followed the turns"
