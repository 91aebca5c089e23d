#!/usr/bin/env bash
# Edit > Insert Annotation > Right Page, chosen in the menu bar, opens the new
# box in the editor with its "Annotation" tool window: what is typed is shown
# on the page once a press on the book ends the edit, and the page file holds
# it once the page has turned away.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

make_album "$scratch/album" 4
closed_book_defaults
start_program "$scratch/album"
settle cover

# The book rests closed on its front cover, the right page. Alt+E opens the
# Edit menu on Select Objects; Down goes to Batch, the second Down passes the
# disabled items to Insert Annotation, Right opens its submenu on its one
# enabled item, Right Page.
xdotool windowfocus --sync "$window" key alt+e
sleep 0.5
xdotool key Down
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Return
settle editing
expect_change cover editing
timeout 10 xdotool search --sync --onlyvisible --name '^Annotation$' >/dev/null \
    || fail "the Annotation tool window did not open"

text="Hello there, a note typed into the new box"
xdotool type --delay 40 "$text"
settle typed
expect_change editing typed

# A press on the desk beside the book ends the edit: the tool window closes
# and the box keeps the text.
xdotool mousemove --window "$window" $((width / 4)) $((height / 2)) click 1
expect_closed Annotation "the edit did not end"
settle ended
expect_change cover ended

# A click on the cover turns the book; the cover's page file is written as it
# leaves.
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 4)) click 1
settle turned
expect_change ended turned
page_file="$scratch/album/brvdo_opf_files/_fdname.ptk"
grep -qF "$text" "$page_file" || fail "the page file does not hold the text: $(cat "$page_file")"

echo "realinput ($scenario): the annotation was typed into its box and stored"
