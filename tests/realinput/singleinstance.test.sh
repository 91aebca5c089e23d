#!/usr/bin/env bash
# One program per display and settings folder. A start without documents on
# the display of a running program brings that program's minimised window
# back and ends. Starts on a second display, or with a settings folder of
# their own, open windows of their own with their own albums, and each
# program's recent albums hold only its own album.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v openbox >/dev/null || fail "openbox is missing"
command -v xwininfo >/dev/null || fail "xwininfo is missing"

# The programs and the display started here besides common.sh's own.
extra_pids=()
trap 'for pid in "${extra_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; cleanup' EXIT
# fail_with <log> <message>: fails showing the log of that start.
fail_with() {
    tail -n 40 "$1" >&2 || true
    fail "$2"
}
# start_other <log> <arguments…>: starts the program in the runtime folder
# with the environment given before it (env's NAME=value form), in the
# background; its process id is in other_pid.
start_other() {
    local log=$1
    shift
    (cd "$runtime" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" "$@") \
        >"$log" 2>&1 &
    other_pid=$!
    extra_pids+=("$other_pid")
}
# viewable <display> <window>: the window is mapped and shown.
viewable() { DISPLAY=$1 xwininfo -id "$2" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# program_window <display> <pid> <log> <album>: waits for the window of that
# program whose caption names the album; its id is in found.
program_window() {
    found=""
    for _ in $(seq 1500); do
        for candidate in $(DISPLAY=$1 xdotool search --onlyvisible --name "^Brevado .*/$4\$" 2>/dev/null); do
            found=$candidate
        done
        [[ -n "$found" ]] && return 0
        kill -0 "$2" 2>/dev/null || fail_with "$3" "the program for $4 on $1 ended"
        sleep 0.02
    done
    fail_with "$3" "no window for $4 on $1"
}
# recent_albums <config folder>: the paths of the settings' recent albums.
recent_albums() {
    awk 'BEGIN { RS = "\r?\n" } /^\[/ { inside = ($0 == "[Typed URLs]"); next }
         inside && index($0, "=") { print substr($0, index($0, "=") + 1) }' "$1/RedurarUzove/Config.ini" 2>/dev/null
}
# expect_recent <config folder> <album>: the recent albums name that album
# and no other.
expect_recent() {
    local list=""
    for _ in $(seq 100); do
        list=$(recent_albums "$1")
        [[ -n "$list" ]] && break
        sleep 0.1
    done
    [[ "$list" == "$scratch/$2" ]] || fail "the recent albums of $1 are '$(echo "$list" | paste -sd '|')', not $2 alone"
}

openbox >/dev/null 2>&1 &
sleep 1

make_album "$scratch/Alpha" 4
make_album "$scratch/Bravo" 6
make_album "$scratch/Charlie" 8
start_program "$scratch/Alpha"
first_pid=$program_pid
first_window=$window
settle alpha-open grab_screen
[[ "$(xdotool getwindowname "$first_window")" == *"/Alpha" ]] || fail "the first window shows $(xdotool getwindowname "$first_window")"

# Minimised, the window is taken off the screen.
xdotool windowminimize --sync "$first_window"
for _ in $(seq 100); do
    viewable "$DISPLAY" "$first_window" || break
    sleep 0.05
done
viewable "$DISPLAY" "$first_window" && fail "the window did not minimise"
settle alpha-minimised grab_screen

# A start without documents on the same display and settings hands itself
# over and ends; the running program's window comes back, with no start
# dialog over it.
start_other "$scratch/again.log" "$program"
again_pid=$other_pid
for _ in $(seq 600); do
    kill -0 "$again_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$again_pid" 2>/dev/null && fail_with "$scratch/again.log" "the second start stays running"
again_rc=0
wait "$again_pid" || again_rc=$?
(( again_rc == 0 )) || fail_with "$scratch/again.log" "the second start ended with $again_rc"
for _ in $(seq 100); do
    viewable "$DISPLAY" "$first_window" && break
    sleep 0.05
done
viewable "$DISPLAY" "$first_window" || fail "the first window stayed minimised after a second start"
kill -0 "$first_pid" 2>/dev/null || fail "the first program ended"
settle alpha-forward grab_screen
expect_change alpha-minimised alpha-forward
for candidate in $(xdotool search --onlyvisible --name '^Brevado$' 2>/dev/null); do
    fail "a window '$(xdotool getwindowname "$candidate")' came up beside the album"
done

# A second display, its number chosen by the server.
exec {display_fd}>"$scratch/display2"
Xvfb -displayfd "$display_fd" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
extra_pids+=("$!")
exec {display_fd}>&-
display2=""
for _ in $(seq 200); do
    number=$(tr -dc '0-9' <"$scratch/display2")
    [[ -n "$number" ]] && DISPLAY=":$number" display_answers && display2=":$number" && break
    sleep 0.05
done
[[ -n "$display2" ]] || fail "the second display did not start"

# There, with a home and settings of its own, a folder opens in a program
# of its own.
home2="$scratch/home2"
mkdir -p "$home2"
start_other "$scratch/bravo.log" DISPLAY="$display2" HOME="$home2" XDG_CONFIG_HOME="$home2/.config" \
    XDG_CACHE_HOME="$home2/.cache" XDG_DATA_HOME="$home2/.local/share" "$program" "$scratch/Bravo"
bravo_pid=$other_pid
program_window "$display2" "$bravo_pid" "$scratch/bravo.log" Bravo
grab_display2() { DISPLAY=$display2 grab_window root "$1"; }
settle bravo-display2 grab_display2

# On the first display, with a settings folder of its own, another folder
# opens in a program of its own too.
home3="$scratch/home3"
mkdir -p "$home3"
start_other "$scratch/charlie.log" HOME="$home3" XDG_CONFIG_HOME="$home3/.config" XDG_CACHE_HOME="$home3/.cache" \
    XDG_DATA_HOME="$home3/.local/share" "$program" "$scratch/Charlie"
charlie_pid=$other_pid
program_window "$DISPLAY" "$charlie_pid" "$scratch/charlie.log" Charlie
settle charlie-display1 grab_screen

# Each program runs with its own album alone.
for pid in "$first_pid" "$bravo_pid" "$charlie_pid"; do
    kill -0 "$pid" 2>/dev/null || fail "a program ended"
done
[[ "$(xdotool getwindowname "$first_window")" == *"/Alpha" ]] \
    || fail "the first window now shows $(xdotool getwindowname "$first_window")"
expect_recent "$XDG_CONFIG_HOME" Alpha
expect_recent "$home2/.config" Bravo
expect_recent "$home3/.config" Charlie
