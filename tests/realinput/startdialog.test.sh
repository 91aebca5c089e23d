#!/usr/bin/env bash
# Started without a document and with a fresh home, the program asks what to
# open: the start dialog comes up with the sample album chosen, and OK opens
# it in the main window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

launch_program

# The dialog is the program's window of 628 x 441 (the main window stands
# behind it under the same caption).
dialog=""
for _ in $(seq 1500); do
    for candidate in $(xdotool search --onlyvisible --name '^Brevado$' 2>/dev/null); do
        size=$(xdotool getwindowgeometry --shell "$candidate" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x)
        [[ "$size" == "628x441" ]] && dialog=$candidate
    done
    [[ -n "$dialog" ]] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
    sleep 0.02
done
[[ -n "$dialog" ]] || fail "no start dialog"
sleep 1
grab_window "$dialog" startdialog

# OK stands at 370, 400 (100 x 35) in the dialog.
xdotool mousemove --window "$dialog" 420 417 click 1

for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name 'ruvezirudo\.opf' 2>/dev/null | head -n 1) && [[ -n "$window" ]] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
    sleep 0.05
done
[[ -n "$window" ]] || fail "the sample album did not open (captions: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|'))"
