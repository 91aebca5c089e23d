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

batch_select_all

# Edit > Batch > Rotate…: past Select and Deselect. Its dialog asks the angle
# once, for the first picture.
batch_menu Down Down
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

# The progress window opens centred over the main window, clear of its menu
# bar, even without a window manager: a click meant for File reaches File.
eval "$(xdotool getwindowgeometry --shell "$window")"
main_x=$X main_y=$Y main_width=$WIDTH main_height=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$converting")"
centre_x=$((X + WIDTH / 2 - main_x - main_width / 2))
centre_y=$((Y + HEIGHT / 2 - main_y - main_height / 2))
(( centre_x * centre_x <= 100 && centre_y * centre_y <= 100 )) \
    || fail "the progress window opened at $X, $Y ($WIDTH x $HEIGHT), not centred over the main window at $main_x, $main_y ($main_width x $main_height)"
(( Y > main_y + 40 )) || fail "the progress window opened over the menu bar, at $X, $Y"

# File, opened with the mouse, and its last entry, the other album, chosen
# with the mouse while the batch runs. While the batch runs the File title
# may be refused, drawn grey with none of the black of an offered title
# (looked at with the pointer away, so that no hover colours it), and then
# nothing opens; an offered title must open its menu. The menu is the
# window, of whichever program, that shows after the click under the title.
# The window repaints what the progress window left only in the batch's
# pauses: until then the screen still shows the progress window's colours
# there.
xdotool mousemove --window "$window" $((width / 2)) $((height / 2))
painted=no
for _ in $(seq 100); do
    grab_screen title
    crop title title-bar 40x19+0+0
    saturation=$(convert "$scratch/title-bar.png" -colorspace HSL -channel G -separate +channel \
        -format '%[fx:round(mean*100)]' info:)
    (( saturation < 10 )) && { painted=yes; break; }
    sleep 0.2
done
[[ "$painted" == yes ]] || fail "the menu bar was not painted again after the progress window moved"
dark=$(convert "$scratch/title-bar.png" -colorspace Gray -threshold 30% -negate -format '%[fx:round(mean*w*h)]' info:)
menu=""
if (( dark >= 5 )); then
    shown_before=$(shown_windows)
    xdotool mousemove --window "$window" 12 10 click 1
    await_menu "$shown_before" 150
    [[ -n "$menu" ]] || fail "the File menu did not open though its title is offered ($dark dark pixels)"
fi
xdotool search --onlyvisible --name '^Image Converting$' >/dev/null \
    || fail "the batch ended before the album was chosen: too short to tell anything"
if [[ -n "$menu" ]]; then
    grab_screen menu
    xdotool mousemove --window "$menu" 40 $((HEIGHT - 12)) click 1
fi
expect_album() {
    local title
    title=$(xdotool getwindowname "$window")
    [[ "$title" == *"$album"* && "$title" != *"$other"* ]] || fail "another album took the window $1: $title"
}
# The pictures not turned (yet), by name.
unturned() {
    local file
    for i in $(seq 1 "$count"); do
        file=$(printf '%s/big%02d.jpg' "$album" "$i")
        [[ "$(identify -format '%w %h' "$file" 2>/dev/null)" == "4000 6000" ]] || printf ' %s' "$(basename "$file")"
    done
}
# The album chosen would take the window at once; it is watched for ten
# seconds or until the batch ends, whichever comes first. An album that took
# the window once the batch had ended by itself tells nothing.
for _ in $(seq 50); do
    running=no
    xdotool search --onlyvisible --name '^Image Converting$' >/dev/null && running=yes
    title=$(xdotool getwindowname "$window")
    if [[ "$title" != *"$album"* || "$title" == *"$other"* ]]; then
        [[ "$running" == yes ]] && fail "another album took the window while the batch ran: $title"
        left=$(unturned)
        [[ -n "$left" ]] || fail "the batch ended before the album was chosen: too short to tell anything"
        fail "another album took the window and stopped the batch; not turned:$left"
    fi
    [[ "$running" == yes ]] || break
    sleep 0.2
done
# A refused entry leaves its menu open.
[[ -n "$menu" ]] && xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$menu" \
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
