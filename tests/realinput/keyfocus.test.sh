#!/usr/bin/env bash
# The arrow keys turn the book again whenever a menu, a dialog or the in-place
# annotation editor has closed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# expect_turn <name>: Left turns the book forward from where it rests.
expect_turn() {
    local name=$1
    settle "$name-before"
    xdotool key Left
    settle "$name"
    expect_change "$name-before" "$name"
}

make_album "$scratch/album" 12
start_program "$scratch/album"
settle cover
xdotool windowfocus --sync "$window"
expect_turn start

# A menu opened with the mouse (File, the bar's first title), walked with the
# keys to Edit > Insert Annotation (past Batch), whose submenu opens, then
# closed with Escape twice.
xdotool mousemove --window "$window" 12 10 click 1
sleep 0.5
press_keys Right Right Down Down Right
grab submenu
expect_change start submenu
press_keys Escape Escape
expect_turn menu

# A dialog: File > New Book, chosen in a menu opened with the mouse, then
# cancelled with Escape.
xdotool mousemove --window "$window" 12 10 click 1
sleep 0.5
xdotool key Down Return
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^New Book$' | head -1)
[[ -n "$dialog" ]] || fail "no New Book dialog"
# Shown is not yet focused on a loaded machine: the Escape must reach the
# dialog.
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key Escape
expect_closed "New Book" "the New Book dialog did not close"
expect_turn dialog

# The in-place editor: a new box on the left page (Alt+E, then past Batch,
# Cut, Copy, Rotate and Size Change to Insert Annotation > Left Page), some text, and a press on the right page, which
# ends the edit at once. Without a window manager nothing makes the window
# active again once the dialog has gone, which the menu keys need: do as a
# window manager would.
xdotool windowfocus --sync "$window"
xdotool key alt+e
sleep 0.5
xdotool key Down Down Down Down Down Down Right
sleep 0.5
xdotool key Return
timeout 10 xdotool search --sync --onlyvisible --name '^Annotation$' >/dev/null || fail "the editor did not open"
xdotool type --delay 40 "A few words"
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 5)) click 1
expect_closed Annotation "the edit did not end"
expect_turn editor

echo "realinput ($scenario): the arrow keys turned the book after each close"
