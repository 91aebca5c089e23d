#!/usr/bin/env bash
# A free-form page copied and pasted beside itself: two pages of one page
# file. A picture inserted on the left copy and not saved shows on both
# copies at once; a line typed into the annotation on the right copy, which
# writes the file at once, shows on both; File > Save keeps both in the file,
# and the album opened again shows both on both copies.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# A folder album of one free-form page with an annotation on a yellow ground,
# and a green picture outside the album to put on it.
album="$scratch/album"
page_file="$album/Page.ptk"
picture="$scratch/pictures/Green.png"
line="A second line typed on the right copy"
mkdir -p "$album" "$scratch/pictures"
printf '%s\r\n' '<!-- Version 1.0 -->' '<PTK>' '<HEAD>' '{width:800;height:600}' '</HEAD>' '<BODY>' \
    '<DIV STYLE="top:320;left:100;width:600;height:200;background-color:#ffff00">' '<RTF>' \
    '{\rtf1\ansi\deff0{\fonttbl{\f0 Sans;}}\f0\fs48 First line}' '</RTF>' '</DIV>' '</BODY>' '</PTK>' >"$page_file"
convert -size 320x200 xc:'#00c000' "$picture"

# The left and right halves of the window, one page of the spread each.
start_program "$album"
left="$((width / 2))x${height}+0+0"
right="$((width / 2))x${height}+$((width / 2))+0"
# green <grab> <half> <what>: that half shows the picture.
green() { (( $(pixels_of "$1" "$2" '#00c000' 10) > 20000 )) || fail "$1: $3"; }
# yellow_box <grab> <half>: where the annotation's yellow ground lies in that
# half, as a geometry of the window, clear of the frame a selected box has.
yellow_box() {
    convert "$scratch/$1.png" -crop "$2" +repage -alpha off -fuzz 10% -transparent yellow -alpha extract -negate \
        -format '%@' info: | awk -F'[x+]' -v half="${2#*+}" '
            { split(half, at, "+"); printf "%dx%d+%d+%d\n", $1 - 6, $2 - 6, $3 + at[1] + 3, $4 + at[2] + 3 }'
}
# ink <grab> <box>: the dark pixels of the text in an annotation box.
ink() { pixels_of "$1" "$2" black 30; }

# The album opens at the overview and contents; the Left key turns to the
# page and the index.
settle opened
xdotool windowfocus --sync "$window" key Left
settle original
(( $(pixels_of original "$left" yellow 10) > 20000 )) || fail "the page is not on the left of the spread"

# Edit > Select Objects turns on the double click on an annotation: Alt+E
# opens the Edit menu on it. Edit > Copy > Left Page: past Batch and Cut,
# its submenu opens on Left Page. Edit > Paste, the item below, pastes the
# copy before the page, and the book is laid out anew at its front cover;
# two turns bring the copies, pages 3 and 4.
xdotool key alt+e
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key alt+e
sleep 0.5
xdotool key Down Down Down
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key alt+e
sleep 0.5
xdotool key Down Down Down Down
sleep 0.3
xdotool key Return
settle pasted
xdotool key Left
settle turned
xdotool key Left
settle copies
expect_change original copies
left_box=$(yellow_box copies "$left")
right_box=$(yellow_box copies "$right")
[[ $right_box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && (( BASH_REMATCH[1] > 200 )) \
    || fail "the copy of the page is not on the right of the spread (its annotation: '$right_box')"
right_note_x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
right_note_y=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
left_ink=$(ink copies "$left_box")
right_ink=$(ink copies "$right_box")

# Edit > Insert Image Object > Left Page: four items up from Select Objects,
# whichever picture commands are offered above it. The file dialog takes the
# picture's path typed; the picture is copied into the album and put on the
# left copy, which is not saved yet.
xdotool key alt+e
sleep 0.5
xdotool key Up Up Up Up
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Return
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Insert Image Object$' | head -1 || true)
[[ -n "$dialog" ]] || fail "Edit > Insert Image Object > Left Page opened no file dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$picture"
sleep 0.3
xdotool key Return
expect_closed "Insert Image Object" "the file dialog did not take the picture"
settle inserted
green inserted "$left" "the picture is not on the left copy"
grep -q '<IMG' "$page_file" && fail "the picture was written at once; the scenario needs it unsaved"
green inserted "$right" "the picture put on the left copy is not on the right copy"

# A double click on the right copy's annotation opens it in the editor; the
# line goes after its text, and a press on the desk beside the book ends the
# edit, which writes the right copy's page file.
xdotool mousemove --window "$window" "$right_note_x" "$right_note_y" click --repeat 2 --delay 80 1
timeout 10 xdotool search --sync --onlyvisible --name '^Annotation$' >/dev/null \
    || fail "a double click on the annotation did not open it"
settle editing
xdotool key ctrl+End Return
xdotool type --delay 30 "$line"
settle typed
xdotool mousemove --window "$window" 12 $((height / 2)) click 1
expect_closed Annotation "the edit did not end"
settle ended
(( $(ink ended "$right_box") > right_ink + 700 )) || fail "the right copy does not show the typed line"
(( $(ink ended "$left_box") > left_ink + 700 )) || fail "the line typed on the right copy is not on the left copy"
green ended "$left" "the left copy lost the picture when the right copy wrote the file"
green ended "$right" "the right copy does not show the picture once it wrote the file"

# File > Save: Alt+F opens the File menu on New Book, Save is two below.
xdotool key alt+f
sleep 0.5
xdotool key Down Down
sleep 0.3
xdotool key Return
settle saved
grep -q 'SRC="Green.png"' "$page_file" || fail "the page file lost the picture: $(cat "$page_file")"
grep -qF "$line" "$page_file" || fail "the page file lost the typed line: $(cat "$page_file")"
for half in left right; do
    box=${half}_box
    green saved "${!half}" "the $half copy does not show the picture after the save"
    (( $(ink saved "${!box}") > ${half}_ink + 700 )) || fail "the $half copy does not show the line after the save"
done

# The program ended outright once the save is done, so that the album opened
# again, at the copies, shows only what File > Save wrote.
end_process "$program_pid"
program_pid=""
start_program "$album"
settle reopened
xdotool windowfocus --sync "$window" key Left
settle reopened-copies
for half in left right; do
    box=${half}_box
    green reopened-copies "${!half}" "the $half copy does not show the picture once the album is opened again"
    (( $(ink reopened-copies "${!box}") > ${half}_ink + 700 )) \
        || fail "the $half copy does not show the line once the album is opened again"
done

echo "realinput ($scenario): the picture and the line put on the two copies are on both, in the file too"
