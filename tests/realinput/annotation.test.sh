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

# The book rests closed on its front cover, the right page: the box goes
# there, and what is typed shows once the edit has ended.
text="Hello there, a note typed into the new box"
annotate_cover cover "$text"
expect_change cover ended

# A click on the cover turns the book; the cover's page file is written as it
# leaves.
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 4)) click 1
settle turned
expect_change ended turned
page_file="$scratch/album/brvdo_opf_files/_fdname.ptk"
grep -qF "$text" "$page_file" || fail "the page file does not hold the text: $(cat "$page_file")"

echo "realinput ($scenario): the annotation was typed into its box and stored"
