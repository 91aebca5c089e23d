#!/usr/bin/env bash
# The overview's captions follow a page renamed in place on the contents page
# lying open beside it, at the press that ends the edit; a name too long for
# its caption strip shows its beginning with an ellipsis.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# crop <grab> <name> <geometry>: a part of a grab, as a grab of its own.
crop() { convert "$scratch/$1.png" -crop "$3" +repage "$scratch/$2.png"; }
# The lines of the contents page, top down, as the contents scenario finds
# them: the middle of each line's dot leaders near the right page's edge.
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
