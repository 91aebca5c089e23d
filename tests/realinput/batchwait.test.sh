#!/usr/bin/env bash
# While Edit > Batch > Rotate turns large photographs, a recent album chosen
# in the File menu waits for the batch: the album stays open and every
# picture is turned.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Photographs large enough that the batch takes seconds, and a second album
# that the settings name as a recent one (the album the program starts with
# goes on top of it).
album="$scratch/album"
other="$scratch/other"
count=8
mkdir -p "$album"
convert -size 6000x4000 gradient:firebrick-royalblue -quality 85 "$scratch/big.jpg"
for i in $(seq 1 "$count"); do
    cp "$scratch/big.jpg" "$(printf '%s/big%02d.jpg' "$album" "$i")"
done
make_album "$other" 2
mkdir -p "$XDG_CONFIG_HOME/RedurarUzove"
printf '[Typed URLs]\r\nurl1=%s/\r\n' "$other" >"$XDG_CONFIG_HOME/RedurarUzove/Config.ini"

start_program "$album"
settle opened

# Edit > Batch > Select > All: Alt+E opens Edit on Select Objects, Down goes
# to Batch, Right opens it on Select, Right opens that, and Up comes round to
# All whichever of the page items are offered.
xdotool windowfocus --sync "$window" key alt+e
sleep 0.5
xdotool key Down
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Right
sleep 0.5
xdotool key Up
sleep 0.3
xdotool key Return
sleep 0.5

# Edit > Batch > Rotate…: past Select and Deselect. Its dialog asks the angle
# once, for the first picture.
xdotool windowfocus --sync "$window" key alt+e
sleep 0.5
xdotool key Down
sleep 0.3
xdotool key Right
sleep 0.5
xdotool key Down Down
sleep 0.3
xdotool key Return
dialog=$(timeout 120 xdotool search --sync --onlyvisible --name '^Image rotate$' | head -1 || true)
[[ -n "$dialog" ]] || fail "no rotate dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool mousemove --window "$dialog" 220 363 click 1
xdotool key ctrl+a
xdotool type --delay 40 "90"
sleep 0.3
xdotool mousemove --window "$dialog" 427 27 click 1
converting=$(timeout 120 xdotool search --sync --onlyvisible --name '^Image Converting$' | head -1 || true)
[[ -n "$converting" ]] || fail "the batch showed no progress window"

# File, opened with the mouse, and its last entry, the other album, chosen
# with the mouse while the batch runs. The menu is the program's window
# that opens under the menu bar's first title; while the batch runs nothing
# in it is offered, and it may not open at all.
xdotool mousemove --window "$window" 12 10 click 1
menu=""
for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        [[ "$candidate" == "$window" || "$candidate" == "$converting" ]] && continue
        eval "$(xdotool getwindowgeometry --shell "$candidate")"
        if (( Y < 80 && X < 80 && HEIGHT > 100 )); then
            menu=$candidate
            break 2
        fi
    done
    sleep 0.1
done
[[ -n "$menu" ]] && xdotool mousemove --window "$menu" 40 $((HEIGHT - 12)) click 1
sleep 1
expect_album() {
    local title
    title=$(xdotool getwindowname "$window")
    [[ "$title" == *"$album"* && "$title" != *"$other"* ]] || fail "another album took the window $1: $title"
}
expect_album "while the batch ran"
xdotool search --onlyvisible --name '^Image Converting$' >/dev/null \
    || fail "the batch ended before the album was chosen: too short to tell anything"
# A disabled entry leaves its menu open.
[[ -n "$menu" ]] && xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -qx "$menu" \
    && xdotool key Escape

# The batch goes on to its end, however long the machine takes.
for _ in $(seq 1800); do
    xdotool search --onlyvisible --name '^Image Converting$' >/dev/null || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Image Converting$' >/dev/null && fail "the batch did not end"
settle ended

for i in $(seq 1 "$count"); do
    file=$(printf '%s/big%02d.jpg' "$album" "$i")
    size=$(identify -format '%w %h' "$file")
    [[ "$size" == "4000 6000" ]] || fail "$(basename "$file") was not turned: $size"
done
expect_album "after the batch"

echo "realinput ($scenario): the recent album waited and the batch turned all $count pictures"
