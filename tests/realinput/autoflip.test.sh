#!/usr/bin/env bash
# Automatic flipping turns the pages by itself on the animation thread, at
# the interval the album sets; a press in the book stops it, and Tools >
# "Auto Flipping" starts it again.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# A folder album of twelve pictures, saved once so that it has its package,
# which then asks for automatic flipping every 400 ms, forward, starting
# again at the end.
make_album "$scratch/album" 12
start_program "$scratch/album"
settle first-start
xdotool windowfocus --sync "$window" key ctrl+s
package="$scratch/album/brvdo.opf"
for _ in $(seq 100); do
    [[ -f "$package" ]] && break
    sleep 0.1
done
[[ -f "$package" ]] || fail "the album was not saved"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
sed -i 's/\(name = "autoflip" content = \)"no"/\1"yes direction: forward atend: repeat interval: 400ms"/' "$package"
grep -q 'interval: 400ms' "$package" || fail "no automatic flipping in the package"

# expect_turning <name>: over three seconds the window keeps changing, one
# grab from the next.
expect_turning() {
    local name=$1 changes=0
    grab "$name-1"
    for i in 2 3 4 5 6 7; do
        sleep 0.5
        grab "$name-$i"
        (( $(differ "$name-$((i - 1))" "$name-$i") > 500 )) && changes=$((changes + 1))
    done
    (( changes >= 3 )) || fail "the pages do not turn by themselves ($name: $changes changes)"
}

# Opened again, the album starts flipping by itself.
start_program "$scratch/album"
await_album
expect_turning opened

# A press in the book stops it once the turn under way has landed.
stop_and_expect_rest() {
    local name=$1
    xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) click 1
    settle "$name"
    sleep 1.5
    grab "$name-later"
    expect_same "$name" "$name-later"
}
stop_and_expect_rest stopped

# Tools > "Auto Flipping" (the menu's second item) starts it again.
xdotool windowfocus --sync "$window" key alt+t
sleep 0.5
xdotool key Down Return
expect_turning restarted
stop_and_expect_rest stopped-again

echo "realinput ($scenario): the pages turned by themselves and stopped at a press"
