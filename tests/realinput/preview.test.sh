#!/usr/bin/env bash
# View > Preview/Play shows the page full screen every time it is asked, not
# only the first time: a click closes the viewer, and the next preview, of
# either page, covers the screen again.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# preview <Down presses>: View > Preview/Play, then its Left Page (0) or
# Right Page (1), by the keys.
preview() {
    xdotool key alt+v
    sleep 0.4
    xdotool key Right
    sleep 0.4
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

make_album "$scratch/album" 6
start_program "$scratch/album"
settle opened grab_screen
# The overview and the contents have no picture of their own to show; asking
# for them opens nothing and leaves the book as it was.
preview 0
sleep 1
settle overview-preview grab_screen
expect_same opened overview-preview
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 2)) click 1
settle pictures
settle book grab_screen

for round in 1 2 3; do
    side=$(( (round + 1) % 2 ))
    preview "$side"
    settle "preview-$round" grab_screen
    expect_change book "preview-$round"
    # A click anywhere closes the viewer and gives the book back; this one
    # lies beside the program's window, where the pointer changes nothing.
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    xdotool mousemove $((screen_width - 10)) $((screen_height - 10)) click 1
    settle "closed-$round" grab_screen
    expect_same book "closed-$round"
done

! grep -q "No file name specified" "$scratch/program.log" \
    || fail "a preview opened a file without a name"
