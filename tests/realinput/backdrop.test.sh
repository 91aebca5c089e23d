#!/usr/bin/env bash
# The main window shows painted from its first frame, with an album opening,
# and at 1280 x 800 and at 1920 x 1080 no strip of it is left unpainted.
# An unpainted part of a window shows black here (the display's root is
# black); nothing the window paints fills a whole row or column with black.
realinput_screen=1920x1080x24
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# black_lines <grab> <rows|columns>: how many whole rows (or columns) of the
# grab are black, each counted as one when at least 98% of it is pure black.
black_lines() {
    local grab="$scratch/$1.png" size
    if [[ $2 == rows ]]; then
        size="1x$(identify -format '%h' "$grab")!"
    else
        size="$(identify -format '%w' "$grab")x1!"
    fi
    # Pure black becomes white, everything else black; averaging along the
    # line leaves a line's share of black.
    convert "$grab" -alpha off -colorspace gray -threshold 0 -negate -scale "$size" \
        -depth 8 -compress none pgm:- | tail -n +4 | tr -s ' ' '\n' | awk '$1 >= 250 { n++ } END { print n + 0 }'
}

# expect_painted <grab>: no black strip along any side or across the window.
expect_painted() {
    local rows columns
    rows=$(black_lines "$1" rows)
    columns=$(black_lines "$1" columns)
    ((rows == 0 && columns == 0)) \
        || fail "$1 ($(identify -format '%w x %h' "$scratch/$1.png")) has $rows black rows and $columns black columns"
}

# await_painted <grab>: drawing the book at a new size takes the program a
# moment; grabs until nothing is black any more (at most 30 seconds).
await_painted() {
    for _ in $(seq 60); do
        grab "$1"
        (($(black_lines "$1" rows) == 0 && $(black_lines "$1" columns) == 0)) && return 0
        sleep 0.5
    done
}

# first_frame: whether the window was seen wholly painted before the album
# opened (the caption names the album once it has). A grab that is still
# wholly black after the caption named the album fails the scenario. On a
# loaded machine a grab can fall between the window's mapping and its first
# paint, or while a frame is still being put on the screen: it is taken
# again. Once the album has opened before a painted grab was taken, whether
# an earlier frame was painted cannot be told: answers false.
first_frame() {
    local caption
    for _ in $(seq 600); do
        caption=$(xdotool getwindowname "$window")
        grab first
        if [[ $(convert "$scratch/first.png" -alpha off -format '%[fx:maxima.r + maxima.g + maxima.b]' info:) == 0 ]]; then
            [[ $caption != *" : "* ]] || fail "the window was still unpainted with the album open ($caption)"
        else
            [[ $caption != *" : "* ]] || return 1
            (($(black_lines first rows) == 0 && $(black_lines first columns) == 0)) && return 0
        fi
        sleep 0.05
    done
    fail "the window was never painted"
}

# The first frame: the window is painted before the album has opened. A start
# that cannot show it either way is made again. A machine that opens the
# album each time before a grab comes (a quick build, or a busy machine
# that lets the grabs wait) cannot tell, and the scenario does not judge it;
# a program that opens the album before its first paint shows a black window
# under the album's caption, which fails.
make_album "$scratch/album" 8
for start in 1 2 3 4 5; do
    launch_program "$scratch/album"
    first_frame && break
    if ((start == 5)); then
        echo "realinput ($scenario): in five starts the album opened before a grab came; whether the window was" \
            "painted before it could not be told"
        break
    fi
    echo "realinput ($scenario): start $start could not tell; starting again" >&2
    end_process "$program_pid"
    program_pid=""
done

for size in "1280 800" "1920 1080"; do
    read -r w h <<<"$size"
    xdotool windowsize "$window" "$w" "$h" windowmove "$window" 0 0
    await_painted "size$w"
    settle "size$w"
    read_geometry
    ((width == w && height == h)) || fail "the window is $width x $height, not $w x $h"
    expect_painted "size$w"
done
