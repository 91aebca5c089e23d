#!/usr/bin/env bash
# On the contents page an entry renamed in place takes its new name at the
# press that ends the edit, in the overview's caption beside it too, and an
# entry dragged onto another moves its page; after either the book still
# lies open at the contents. An entry cut from its menu is drawn magenta, and
# one batch-selected from its menu or its caption's on the overview is drawn
# blue on both pages at once.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The band with the page numbers at the foot of the book: the same while the
# same spread lies open.
foot() { crop "$1" "$1-foot" "${width}x$((height * 13 / 100))+0+$((height * 80 / 100))"; }
# The right half of the window across the contents lines.
lines() { crop "$1" "$1-lines" "$((width / 2))x$((rows[11] - rows[0] + 24))+$((width / 2))+$((rows[0] - 14))"; }
# The left page, where the overview lies.
overview() { crop "$1" "$1-overview" "$((width / 2))x$((height * 80 / 100))+0+0"; }

# A folder album opens with the overview on page 1 and the contents on
# page 2; a click on the right page of the cover lays them open. The last
# page's name is far too long for a caption.
make_album "$scratch/album" 12
mv "$scratch/album/p11.png" "$scratch/album/p11 Summer holiday at the lake with the elephants 4K.png"
closed_book_defaults
start_program "$scratch/album"
settle cover
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 2)) click 1
settle contents
expect_change cover contents
mapfile -t rows < <(contents_rows contents)
(( ${#rows[@]} == 12 )) || fail "found ${#rows[@]} contents lines, not 12: ${rows[*]}"
x=$((width * 88 / 100))
foot contents
lines contents
overview contents

# Rename the fourth page (p03) from its menu: Edit, then Rename. The arrow
# keys pass over disabled items: Edit is the fourth enabled one (after
# Preview/Play, Information and Flip To), and Rename the fourth enabled item
# of Edit (after Cut Page, Delete Page and Move Page; Paste waits for a cut).
xdotool mousemove --window "$window" "$x" "${rows[3]}" click 3
sleep 0.5
xdotool key Down Down Down Down Right
sleep 0.3
xdotool key Down Down Down
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "Beach"
sleep 0.3
# A press on an empty part of the page ends the edit and applies the name;
# its release turns nothing.
xdotool mousemove --window "$window" "$x" $((height * 70 / 100)) click 1
settle renamed
[[ -f "$scratch/album/Beach.png" && ! -e "$scratch/album/p03.png" ]] \
    || fail "the page file was not renamed: $(ls "$scratch/album" | tr '\n' ' ')"
foot renamed
expect_same contents-foot renamed-foot
overview renamed
(( $(differ contents-overview renamed-overview) > 20 )) || fail "the overview caption does not show the new name"
lines renamed
(( $(differ contents-lines renamed-lines) > 20 )) || fail "the entry does not show its new name"

# Drag the renamed entry onto the eighth (p07): its page moves after p07.
xdotool mousemove --window "$window" "$x" "${rows[3]}" mousedown 1
sleep 0.3
for row in 3 4 5 6 7; do
    xdotool mousemove --window "$window" "$x" $((rows[row] + 2))
    sleep 0.15
done
xdotool mousemove --window "$window" "$x" "${rows[7]}"
sleep 0.3
xdotool mouseup 1
settle moved
foot moved
expect_same contents-foot moved-foot
lines moved
(( $(differ renamed-lines moved-lines) > 20 )) || fail "the contents do not show the new order"
mapfile -t moved_rows < <(contents_rows moved)
[[ "${moved_rows[*]}" == "${rows[*]}" ]] || fail "the contents lines moved: ${moved_rows[*]}"

# Cut the first page from its entry's menu: Edit, then Cut Page, its first
# item. Its entry is drawn magenta until the page is pasted, also once the
# pointer has moved on over the page.
xdotool mousemove --window "$window" "$x" "${rows[0]}" click 3
sleep 0.5
xdotool key Down Down Down Down Right
sleep 0.3
xdotool key Return
sleep 0.3
xdotool mousemove --window "$window" "$x" $((height * 70 / 100))
settle cut
# The magenta pixels in the band of the first line, on the right page.
magenta=$(convert "$scratch/cut.png" -crop "$((width / 2))x16+$((width / 2))+$((rows[0] - 8))" +repage \
    -fuzz 20% -fill black +opaque magenta -fill white -opaque magenta -format '%[fx:int(mean*w*h)]' info:)
(( magenta > 40 )) || fail "the cut entry is not drawn magenta ($magenta pixels)"

# Batch Select from an entry's menu, from the contents and from the overview:
# once the pointer has moved on to the other page, the page's entry is marked
# blue on both list pages, without the frame of a hover.
# The third line's text, and a band between it and the line above, where
# only the frame of a hover would stand.
line2="$((width / 2))x10+$((width / 2))+$((rows[2] - 6))"
above2="$((width / 2))x6+$((width / 2))+$((rows[1] + 6))"
# Batch is the eighth enabled item of an entry's menu, Batch Select the first
# of its own.
choose_batch_item() {
    xdotool mousemove --window "$window" "$1" "$2" click 3
    sleep 0.5
    xdotool key Down Down Down Down Down Down Down Down Right
    sleep 0.3
    xdotool key Return
    sleep 0.3
}
# marked <grab>: the third line blue, without black text (the page edges
# beside it are dark too) or a hover frame.
marked() {
    local blue dark frame
    blue=$(pixels_of "$1" "$line2" blue)
    dark=$(pixels_of "$1" "$line2" black 10)
    frame=$(pixels_of "$1" "$above2" blue)
    (( blue > 40 && dark < 60 && frame < 20 )) \
        || fail "$1: the batch-selected line shows $blue blue and $dark black pixels, $frame of a frame"
}
choose_batch_item "$x" "${rows[2]}"
xdotool mousemove --window "$window" $((width / 4)) $((height * 70 / 100))
settle batch
marked batch
overview batch
# The caption on the overview: the blue that came with the selection (the
# pictures' own colours lie far from it).
(( $(pixels_of batch-overview "${width}x${height}+0+0" blue) > 200 )) || fail "the overview caption is not blue"
read -r cx cy < <(convert "$scratch/batch-overview.png" -alpha off -fuzz 20% -transparent blue -alpha extract -negate \
    -format '%@' info: | awk -F'[x+]' '{ print $3 + int($1 / 2), $4 + int($2 / 2) }')
# From the overview's caption: Batch Deselect (Batch Select is off there),
# then Batch Select again, the pointer moving on to the contents each time.
choose_batch_item "$cx" "$cy"
xdotool mousemove --window "$window" "$x" $((height * 70 / 100))
settle deselected
(( $(pixels_of deselected "$line2" blue) < 20 )) || fail "the line deselected from the overview stays blue"
choose_batch_item "$cx" "$cy"
xdotool mousemove --window "$window" "$x" $((height * 70 / 100))
settle reselected
marked reselected

echo "realinput ($scenario): renamed, moved, cut and batch-selected on the contents page"
