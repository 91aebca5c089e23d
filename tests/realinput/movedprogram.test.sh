#!/usr/bin/env bash
# An album made with one copy of the program names its cover theme inside
# that copy's folder. Once that folder has moved, another copy still shows
# the album's theme on the closed book, found in its own folder, not the
# default cover.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# copy_program <folder>: the program with its "System" and "Template" folders.
copy_program() {
    mkdir -p "$1"
    cp -a "$runtime/System" "$runtime/Template" "$1"/
    cp "$program" "$1/brevado"
}

# write_album <package> <front cover picture>: an album of the pictures in
# "$scratch/album", closed on its front cover, whose cover shows the picture.
write_album() {
    local package=$1 cover=$2 items="" refs="" i=1
    for picture in "$scratch"/album/*.png; do
        items+="       <item id = \"item$i\" href = \"$(basename "$picture")\" media-type = \"application/x-ptk\"/>"$'\r\n'
        refs+="       <itemref idref = \"item$i\" />"$'\r\n'
        i=$((i + 1))
    done
    {
        printf '<?xml version = "1.0" encoding = "UTF-8"?>\r\n\r\n<package unique-identifier = "{0}">\r\n'
        printf '   <metadata>\r\n      <x-metadata>\r\n'
        printf '          <meta name = "openbook" content = "no"/>\r\n'
        printf '      </x-metadata>\r\n   </metadata>\r\n   <manifest>\r\n'
        printf '       <item id = "item0" href = "" media-type = "application/x-ptk"/>\r\n'
        printf '       <item id = "resource0_0_0" href = "%s" media-type = "application/x-resource"/>\r\n' "$cover"
        printf '%s' "$items"
        printf '       <item id = "item%d" href = "" media-type = "application/x-ptk"/>\r\n' "$i"
        printf '   </manifest>\r\n   <spine>\r\n'
        printf '       <itemref idref = "item0" index = "no" page_background = "texture:resource0_0_0" pageside = "right" />\r\n'
        printf '%s' "$refs"
        printf '       <itemref idref = "item%d" index = "no" pageside = "left" />\r\n' "$i"
        printf '   </spine>\r\n</package>\r\n'
    } >"$package"
}

# show <package> <grab>: the album opened by the copy in "$scratch/second",
# grabbed once the window has come to rest.
show() {
    start_program "$1"
    settle "$2"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
}

make_album "$scratch/album" 4
closed_book_defaults
copy_program "$scratch/first"
write_album "$scratch/album/Trip.opf" "$scratch/first/Template/cfPurple.jpg"
write_album "$scratch/album/Own.opf" "$scratch/second/Template/cfPurple.jpg"
write_album "$scratch/album/Lost.opf" "$scratch/nowhere/Template/cfLost.jpg"
# The first copy's folder moves: the album's cover picture is gone from
# where it names it.
mv "$scratch/first" "$scratch/second"
program="$scratch/second/brevado"
runtime="$scratch/second"

show "$scratch/album/Trip.opf" moved
show "$scratch/album/Own.opf" own
show "$scratch/album/Lost.opf" default
expect_same own moved
expect_change default moved
