#!/usr/bin/env bash
# An album of large progressive photos answers while its thumbnails are read:
# Alt+F opens the File menu and the Left arrow turns the book, with the
# program on two cores, where a few busy workers once filled the toolkit's
# own pool and held every large drawing of the window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# One progressive photo of 17.9 megapixels (about 16 MB, as a modern camera
# writes it) and hard links to it, so that every page is a file of its own.
mkdir -p "$scratch/album"
convert -size 5640x3172 gradient:firebrick-royalblue -attenuate 0.5 +noise Gaussian \
    -interlace JPEG -quality 95 "$scratch/album/p00.jpg" || fail "the photo could not be made"
for i in $(seq 1 39); do
    ln "$scratch/album/p00.jpg" "$(printf '%s/p%02d.jpg' "$scratch/album" "$i")"
done

# The program on two cores, as on the machine where the window stalled.
real_program=$program
program="$scratch/two-cores.sh"
printf '#!/bin/sh\nexec taskset -c 0,1 "%s" "$@"\n' "$real_program" >"$program"
chmod +x "$program"

# Started without waiting for its window to settle: the reads begin while
# the book opens at its first spread (the built-in default settings), which
# shows the overview page.
launch_program "$scratch/album"
xdotool windowsize "$window" 1200 860 windowmove "$window" 0 0
read_geometry
# Open once the window's left half is mostly page, no longer the dark
# surroundings of the closed book (read or unread thumbnails leave it so).
opened=""
for _ in $(seq 200); do
    grab opening
    bright=$(convert "$scratch/opening.png" -crop "$((width / 2 - 40))x$((height / 2))+20+$((height / 4))" \
        -colorspace Gray -format '%[fx:round(mean*100)]' info:)
    (( bright > 47 )) && { opened=yes; break; }
    sleep 0.1
done
[[ -n "$opened" ]] || fail "the album did not open at its first spread"
grab before
xdotool windowfocus --sync "$window"

# Alt+F: the File menu is the window, of whichever program, that shows under
# its title. It must show within 3 seconds (it showed none in 9 seconds).
shown_before=$(shown_windows)
xdotool key alt+f
await_menu "$shown_before" 30
[[ -n "$menu" ]] || fail "Alt+F opened no menu within 3 seconds while the thumbnails were read"
xdotool key Escape
expect_closed_window() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$menu" || return 0
        sleep 0.1
    done
    fail "the File menu did not close"
}
expect_closed_window

# Left turns the book forward: within 5 seconds the window shows another
# spread (a turning leaf changes far more than a thumbnail arriving).
grab spread
xdotool key Left
turned=""
for _ in $(seq 50); do
    grab turning
    (( $(differ spread turning) > width * height / 10 )) && { turned=yes; break; }
    sleep 0.1
done
[[ -n "$turned" ]] || fail "Left did not turn the book within 5 seconds while the thumbnails were read"

# Whether the checks ran while the thumbnails arrived: back on the first
# spread once everything is read, its overview page (the left page) shows
# more than it showed before Alt+F. A machine that read them all before
# cannot tell, and the scenario does not judge it.
settle turned
xdotool key Right
settle after
crop before before-page "$((width / 2 - 40))x$((height - 120))+20+60"
crop after after-page "$((width / 2 - 40))x$((height - 120))+20+60"
if (( $(differ before-page after-page) > 500 )); then
    echo "realinput ($scenario): the menu opened and the book turned while the thumbnails were read"
else
    echo "realinput ($scenario): every thumbnail was read before Alt+F; whether the window answers meanwhile" \
        "could not be told"
fi
