#!/usr/bin/env bash
# A free-form page showing two pictures of its folder, its page copied and
# pasted, and a picture page copied and pasted: Edit > Batch > Select > All
# and Edit > Batch > Move Files To with "Keep the pictures and link to new
# location of files" move each file once, and once saved and opened again
# every page names a file in the new folder, the moved page file names its
# pictures there, and the copied page file's spread shows both pictures.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The folder album: Page.ptk (page 3), q00.png (4, firebrick) and q01.png
# (5, seagreen), after the overview and the contents.
album="$scratch/album"
dest="$scratch/moved"
make_album "$album" 2
mv "$album/p00.png" "$album/q00.png"
mv "$album/p01.png" "$album/q01.png"
mkdir -p "$dest"
printf '%s\r\n' '<!-- Version 1.0 -->' '<PTK>' '<HEAD>' '{width:400;height:300}' '</HEAD>' '<BODY>' \
    '<IMG STYLE="top:40;left:40;width:150;height:110" SRC="q00.png">' \
    '<IMG STYLE="top:40;left:210;width:150;height:110" SRC="q01.png">' '</BODY>' '</PTK>' >"$album/Page.ptk"

# colour_pixels <grab> <geometry> <colour>: the pixels of that colour, give
# or take a little, in that part of the grab.
colour_pixels() {
    convert "$scratch/$1.png" -crop "$2" +repage -fuzz 12% -fill black -opaque "$3" -fill white +opaque black \
        -negate -format '%[fx:round(mean*w*h)]' info:
}

# page_menu <x>: the page menu of the page under x, its Edit submenu opened
# on Cut Page: Preview/Play, Information and Flip To come before it.
page_menu() {
    xdotool mousemove --window "$window" "$1" $((height * 65 / 100)) click 3
    sleep 0.5
    xdotool key Down Down Down Down Right
    sleep 0.4
}
# copy_and_paste <x>: Copy Page, then Paste, from that page's menu; the copy
# lands right before the page.
copy_and_paste() {
    page_menu "$1"
    xdotool key Down Return
    sleep 0.5
    page_menu "$1"
    xdotool key Down Down Return
}

# turns <n>: n leaves turned forward by hand, one after the other.
turns() {
    for _ in $(seq "$1"); do
        turn_by_hand
        settle turning
    done
}

start_program "$album"
await_album
settle opened
# The left and right page of the open spread.
left_page="$((width / 2 - 40))x$((height * 70 / 100))+20+$((height * 10 / 100))"
right_page="$((width / 2 - 40))x$((height * 70 / 100))+$((width / 2 + 20))+$((height * 10 / 100))"
# The book opens at pages 1 and 2.
turns 1
settle spread-3

# Page 3's page file copied and pasted: pages 3 and 4 show it. The paste
# closes the book; three leaves on, the picture page q00.png (page 5)
# copied and pasted: pages 5 and 6 show it.
copy_and_paste $((width / 4))
settle pasted-page
turns 3
settle spread-5
copy_and_paste $((width / 4))
settle pasted-picture

# Every page batch-selected; then Edit > Batch > Move Files To...: up from
# Select comes round past Delete Files to it.
batch_select_all
batch_menu Up Up
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Select a folder to move files into$' | head -1 || true)
[[ -n "$dialog" ]] || fail "no move dialog"
xdotool windowfocus --sync "$dialog"
sleep 0.5
# The folder typed into the file dialog's name field, which has the focus;
# then the second choice of the frame at the dialog's left (the first click
# may only close the name field's completions), and Return in the name field
# again accepts the folder.
xdotool key ctrl+a
xdotool type --delay 30 "$dest"
sleep 0.5
xdotool mousemove --window "$dialog" 45 197 click 1
sleep 0.3
xdotool mousemove --window "$dialog" 45 197 click 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dialog_width=$WIDTH dialog_height=$HEIGHT
for _ in 1 2 3; do
    xdotool search --onlyvisible --name '^Select a folder to move files into$' >/dev/null || break
    xdotool mousemove --window "$dialog" $((360 + (dialog_width - 360) / 2)) $((dialog_height - 52)) click 1
    sleep 0.3
    xdotool key End Return
    sleep 1
done
expect_closed 'Select a folder to move files into' "the move dialog did not take the folder"

for _ in $(seq 300); do
    [[ -f "$dest/Page.ptk" && -f "$dest/q00.png" && -f "$dest/q01.png" ]] && break
    sleep 0.1
done
for name in Page.ptk q00.png q01.png; do
    [[ -f "$dest/$name" && ! -e "$album/$name" ]] || fail "$name was not moved: $(ls "$album" | tr '\n' ' ')"
done
settle moved

# File > Save writes the folder album's package, brvdo.opf, in its folder.
xdotool windowfocus --sync "$window" key ctrl+s
for _ in $(seq 300); do
    [[ -f "$album/brvdo.opf" ]] && break
    sleep 0.1
done
[[ -f "$album/brvdo.opf" ]] || fail "the album was not saved"
settle saved
end_process "$program_pid"
program_pid=""

# The package names every page's file in the new folder, the pages copied
# too, and nothing in the old one.
mapfile -t hrefs < <(grep -o 'href *= *"[^"]*\.\(ptk\|png\)"' "$album/brvdo.opf" | sed 's/^href *= *"//; s/"$//')
moved=0
for href in "${hrefs[@]}"; do
    [[ "$href" == /* ]] || href="$album/$href"
    [[ -f "$href" ]] || fail "the saved album names a file that is not there: $href"
    [[ "$href" == "$dest/"* ]] && moved=$((moved + 1))
done
(( moved == 5 )) || fail "the saved album names $moved files in the new folder, not 5: ${hrefs[*]}"
# The moved page file names its pictures in the new folder.
mapfile -t sources < <(grep -o 'SRC="[^"]*"' "$dest/Page.ptk" | sed 's/^SRC="//; s/"$//')
(( ${#sources[@]} == 2 )) || fail "the moved page file names ${#sources[@]} pictures: $(cat "$dest/Page.ptk")"
for source in "${sources[@]}"; do
    [[ "$source" == /* ]] || source="$dest/$source"
    [[ -f "$source" && "$(cd "$(dirname "$source")" && pwd -P)" == "$(cd "$dest" && pwd -P)" ]] \
        || fail "the moved page file names a picture elsewhere: $source"
done

# Opened again: pages 3 and 4, both the page file, show both pictures.
start_program "$album"
await_album
settle reopened
turns 1
settle reopened-3
for side in left right; do
    geometry=${side}_page
    for colour in firebrick seagreen; do
        found=$(colour_pixels reopened-3 "${!geometry}" "$colour")
        (( found > 500 )) || fail "the $side page shows $found pixels of $colour: a picture is missing"
    done
done

echo "realinput ($scenario): every page and picture followed the moved files, saved and opened again"
