#!/usr/bin/env bash
# A click, the arrow keys, a corner drag in each direction and a page-stack
# edge must each turn the book, told apart by grabs of the window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# An album of twelve small pictures, opened as a folder album. A moment
# after it shows closed, it opens at its first spread with a turn (the
# built-in default settings); the scenario starts from that spread once the
# left page lies in the middle of the window's left half. On a busy machine
# the turn may begin only after the closed book has come to rest.
make_album "$scratch/album" 12
start_program "$scratch/album"
opened=""
for _ in $(seq 100); do
    grab opening
    opened=$(convert "$scratch/opening.png" -crop "1x1+$((width / 4))+$((height / 2))" -depth 8 txt:- \
        | awk -F'[(),: ]+' 'NR > 1 && $3 > 200 && $4 > 200 && $5 > 200 { print "yes" }')
    [[ -n "$opened" ]] && break
    sleep 0.2
done
[[ -n "$opened" ]] || fail "the album did not open at its first spread"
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
turn_by_hand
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

echo "realinput ($scenario): all turns seen"
