#!/usr/bin/env bash
# The flipping control floats over the window under a window manager, its
# frame's title bar wide enough for its title; while it is shown the book
# still turns by key and by hand, its page number following each turn as the
# command shows it when it opens.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start_window_manager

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
    grab_window "$control" "$1-control"
    grab_screen "$1-screen"
    crop "$1-control" "$1" 80x22+60+8
}
# Two page numbers differ in a few digits' pixels.
expect_number_change() { (( $(differ "$1" "$2") > 10 )) || fail "$2 shows the page number of $1"; }
# close_control: its Close button, 33 pixels left of its right edge.
close_control() {
    local control_width
    control_width=$(xdotool getwindowgeometry --shell "$control" | awk -F= '/WIDTH/{print $2}')
    xdotool mousemove --window "$control" $((control_width - 33)) 51 click 1
    xdotool mousemove --window "$window" 5 $((height - 5))
    expect_closed "Flipping Control" "the flipping control did not close"
}

# The grabs of the screen show the control's frame with its whole title.
open_control control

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
turn_by_hand
settle by-hand
expect_change by-key by-hand
grab_control control-by-hand
expect_number_change control-reopened-key control-by-hand
close_control
open_control control-reopened-hand
expect_same control-by-hand control-reopened-hand

echo "realinput ($scenario): the flipping control followed the turns"
