#!/usr/bin/env bash
# A leaf held under the pointer (lifted by a press in the lower right corner
# and moved) meets an arrow key, the Flip To menu, the page-stack edge,
# Escape or a second press. However each sequence goes, once the pointer has
# let go (and taken a leaf held on by design past the book's left edge), the
# book comes to rest on
# a spread of two facing pages: one of the spreads the arrow keys step
# through, never a leaf left in mid-air or a blank page. A key or command
# that turns the book lets the held leaf go first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Twelve pictures, each of its own colour.
colours=(firebrick seagreen royalblue goldenrod orchid teal chocolate slategray black olive navy deeppink)
mkdir -p "$scratch/album"
for i in "${!colours[@]}"; do
    convert -size 120x90 "xc:${colours[$i]}" "$(printf '%s/p%02d.png' "$scratch/album" "$i")"
done
start_program "$scratch/album"
settle opened

# The book itself, below the menu bar and the toolbar and above the status
# bar: what a spread is told apart by.
book_top=70
book_height=$((height - book_top - 30))
book() { crop "$1" "$1-book" "${width}x${book_height}+0+${book_top}"; }
# rest <name>: the pointer off the book, then the window settled.
rest() {
    xdotool mousemove --window "$window" $((width / 2)) 10
    settle "$1"
    book "$1"
}

# The spreads, from the front cover on, as the arrow keys step through them:
# spread i shows pages 2i - 1 and 2i.
xdotool windowfocus --sync "$window" key Right
rest spread-0
# The sequences end within the first seven.
spreads=1
while ((spreads < 7)); do
    xdotool key Left
    rest "spread-$spreads"
    (($(differ "spread-$((spreads - 1))-book" "spread-$spreads-book") > 500)) || break
    spreads=$((spreads + 1))
done
((spreads == 7)) || fail "only $spreads spreads found"
# A page left blank would make two spreads look alike.
for ((i = 1; i < spreads; i++)); do
    for ((j = 0; j < i; j++)); do
        (($(differ "spread-$j-book" "spread-$i-book") > 500)) || fail "spreads $j and $i look alike"
    done
done

# spread_of <name>: the spread whose grab the book matches, or -1.
# A book alike to the pixel with a spread's is the same file.
spread_of() {
    local i
    for ((i = 0; i < spreads; i++)); do
        cmp -s "$scratch/spread-$i-book.png" "$scratch/$1-book.png" && { echo "$i"; return; }
    done
    for ((i = 0; i < spreads; i++)); do
        (($(differ "spread-$i-book" "$1-book") < 200)) && { echo "$i"; return; }
    done
    echo -1
}
# The pointer goes on past the book's left edge: a leaf still held lands on
# the left there.
carry_on() {
    for x in $((width / 2)) $((width / 4)) 20 5; do
        xdotool mousemove --window "$window" "$x" $((height * 3 / 4))
        sleep 0.15
    done
}
# go_to <spread>: the arrow keys turn the book there from where it rests.
steps=0
# at: where the book rests now, when known (-1 when not).
at=$((spreads - 1))
go_to() {
    for _ in $(seq 20); do
        if ((at < 0)); then
            steps=$((steps + 1))
            rest "step-$steps"
            at=$(spread_of "step-$steps")
        fi
        ((at == $1)) && return
        if ((at < 0)); then
            # After a failed row: a leaf may still hang on the pointer.
            carry_on
            continue
        fi
        xdotool windowfocus --sync "$window" key "$( ((at < $1)) && echo Left || echo Right)"
        at=-1
    done
    fail "the arrow keys did not reach spread $1"
}

# The left page's outer edge in the book's middle row: the first light
# column. The page-stack edge control lies just outside it, and jumps to the
# front cover.
row=$((height / 2))
page_left=$(convert "$scratch/spread-3.png" -crop "${width}x1+0+${row}" -depth 8 txt:- \
    | awk -F'[(),: ]+' '!found && NR > 1 && $3 > 200 && $4 > 200 && $5 > 200 { print $1; found = 1 }')
[[ -n "$page_left" ]] || fail "no page found in the middle row"

press_corner() {
    xdotool mousemove --window "$window" $((width * 95 / 100)) $((height * 92 / 100)) mousedown 1
    sleep 0.4
    xdotool mousemove --window "$window" $((width * 80 / 100)) $((height * 85 / 100))
    sleep 0.2
    xdotool mousemove --window "$window" $((width * 70 / 100)) $((height * 80 / 100))
    sleep 0.6
}
flip_to() {
    # Flip To opens on "Overview"; the item is that many rows down.
    xdotool mouseup 1
    local shown_before
    shown_before=$(shown_windows)
    xdotool key alt+l
    await_menu "$shown_before" 50 "$width"
    [[ -n "$menu" ]] || fail "the Flip To menu did not open"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}

# Each row: where the book starts, and what happens while the leaf is held.
sequence() {
    case $1 in
    left-key) xdotool key Left ;;
    right-key) xdotool key Right ;;
    first-page) flip_to 2 ;;
    front-cover) flip_to 4 ;;
    stack-edge)
        xdotool mouseup 1
        # On the way there the leaf reaches the book's left edge.
        xdotool mousemove --window "$window" $((page_left - 4)) "$row"
        sleep 0.2
        xdotool mousemove --window "$window" $((page_left - 4)) $((row + 1)) click 1
        ;;
    escape) xdotool key Escape ;;
    second-press)
        xdotool mouseup 1
        sleep 0.2
        xdotool mousemove --window "$window" $((width * 70 / 100)) $((height / 2)) click 1
        ;;
    key-then-press)
        xdotool key Left
        xdotool mouseup 1
        xdotool mousemove --window "$window" $((width * 30 / 100)) $((height / 2)) click 1
        ;;
    esac
}

failures=()
for case_row in left-key:3 right-key:3 first-page:4 front-cover:3 stack-edge:3 escape:3 second-press:2 \
    key-then-press:3; do
    name=${case_row%%:*}
    start=${case_row##*:}
    go_to "$start"
    press_corner
    grab "$name-held"
    sequence "$name"
    sleep 0.3
    xdotool mouseup 1
    # A leaf still held there by design (Escape, or the press that turned
    # one more page with it) is taken past the left edge; after a turn asked
    # for by a key or command nothing hangs on the pointer.
    [[ $name == escape || $name == second-press ]] && carry_on
    rest "$name"
    at=$(spread_of "$name")
    if ((at < 0)); then
        failures+=("$name: no spread of facing pages")
    else
        echo "realinput ($scenario): $name rests on pages $((2 * at - 1)) and $((2 * at))"
    fi
done
((${#failures[@]} == 0)) || fail "$(printf '%s; ' "${failures[@]}")"
echo "realinput ($scenario): every sequence rests on two facing pages"
