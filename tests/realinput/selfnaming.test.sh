#!/usr/bin/env bash
# An album whose page files name themselves (the head's background picture
# and a picture item naming the page's own file, and a pair of pages naming
# each other) opens, shows its overview and turns to those pages, and the
# program then rests instead of loading the pages over and over.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# page_naming <file> <named>: a page file whose head and picture name <named>.
page_naming() {
    printf '%s\r\n' '<!-- Version 1.0 -->' '<PTK>' '<HEAD>' \
        "{width:600;height:800;background-image: url<$2>}" '</HEAD>' '<BODY>' \
        '<IMG STYLE="top:10;left:10;width:300;height:200"' '' "SRC=\"$2\">" '' \
        '<DIV STYLE="top:300;left:10;width:300;height:100;background-color:#80ff">' '<RTF>' \
        '{\rtf1 words}' '</RTF>' '</DIV>' '</BODY>' '</PTK>' >"$1"
}
# cpu_ticks: the processor time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
# expect_rest <what>: over three seconds the program uses the processor for
# less than a second of them.
expect_rest() {
    local before after hz
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks)
    sleep 3
    after=$(cpu_ticks)
    (( after - before < hz )) || fail "$1: busy for $(( (after - before) * 1000 / hz )) ms of 3000"
}

make_album "$scratch/album" 2
page_naming "$scratch/album/p00b.ptk" p00b.ptk
page_naming "$scratch/album/p01a.ptk" p01b.ptk
page_naming "$scratch/album/p01b.ptk" p01a.ptk

# A click on the right page of the cover lays open the overview, which
# renders every page.
start_program "$scratch/album"
settle cover
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 2)) click 1
settle overview
expect_change cover overview
expect_rest "the overview"

# The pages themselves, one spread after the other; each turn is given a
# few seconds to end.
for spread in 1 2; do
    xdotool mousemove --window "$window" $((width * 19 / 20)) $((height / 2)) click 1
    sleep 4
    expect_rest "spread $spread"
done
grab pages
expect_change overview pages
