#!/usr/bin/env bash
# The overview's captions follow a page renamed in place on the contents page
# lying open beside it, at the press that ends the edit; a name too long for
# its caption strip shows its beginning with an ellipsis.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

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
overview contents

# Rename the fourth page (p03) from its menu on the contents page, as the
# contents scenario does: Edit, then Rename, a new name, a press beside.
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
xdotool mousemove --window "$window" "$x" $((height * 70 / 100)) click 1
settle renamed
[[ -f "$scratch/album/Beach.png" && ! -e "$scratch/album/p03.png" ]] \
    || fail "the page file was not renamed: $(ls "$scratch/album" | tr '\n' ' ')"
overview renamed
(( $(differ contents-overview renamed-overview) > 20 )) || fail "the overview caption does not show the new name"

echo "realinput ($scenario): the overview follows a rename on the contents page"
