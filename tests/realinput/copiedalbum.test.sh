#!/usr/bin/env bash
# A folder album saved twice (Ctrl+S on the folder, then Ctrl+S on its
# "brvdo.opf" opened as a book) names its own files relative to itself, so
# that its folder copied with cp -a is an album of its own: an annotation
# typed on the copy's cover and saved with Ctrl+S goes into the copy's page
# file, and not one byte of the original album changes.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

make_album "$scratch/album" 4
closed_book_defaults
package="$scratch/album/brvdo.opf"
cover="brvdo_opf_files/_fdname.ptk"

# save_and_wait <package>: Ctrl+S, then waits until the package has been
# written anew (a new file takes the old one's place) and the program rests.
save_and_wait() {
    local before
    before=$(stat -c %i "$1" 2>/dev/null || echo none)
    xdotool windowfocus --sync "$window" key ctrl+s
    for _ in $(seq 100); do
        [[ -f "$1" && $(stat -c %i "$1") != "$before" ]] && { settle saved; return 0; }
        sleep 0.1
    done
    fail "the album was not saved to $1"
}
stop_program() {
    end_process "$program_pid"
    program_pid=""
}
# stores_own_files <package>: the package names its cover page relative to
# itself and no file of this scenario's folders by its full path.
stores_own_files() {
    grep -qF "href = \"$cover\"" "$1" || fail "$1 does not name its cover page relative to itself: $(cat "$1")"
    if grep -qF "$scratch/" "$1"; then
        fail "$1 names files by their full paths: $(grep -F "$scratch/" "$1")"
    fi
}

# The folder is saved as a folder album, then its package opened as a book
# and saved again without a change.
start_program "$scratch/album"
await_album
settle folder
save_and_wait "$package"
stop_program
start_program "$package"
await_album
settle book
save_and_wait "$package"
stop_program
stores_own_files "$package"

cp -a "$scratch/album" "$scratch/copy"
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
sums "$scratch/album" >"$scratch/album.sums"

# The copy opened, its cover gets a box with text, and Ctrl+S saves.
start_program "$scratch/copy"
await_album
settle cover
text="A note typed on the copy"
annotate_cover cover "$text"
save_and_wait "$scratch/copy/brvdo.opf"

grep -qF "$text" "$scratch/copy/$cover" \
    || fail "the copy's cover page does not hold the text: $(cat "$scratch/copy/$cover")"
stores_own_files "$scratch/copy/brvdo.opf"
changed=$(cd "$scratch/album" && sha256sum --check "$scratch/album.sums" 2>&1 | grep -v ': OK$' || true)
[[ -z "$changed" ]] || fail "the original album changed: $changed"
[[ $(sums "$scratch/album") == "$(cat "$scratch/album.sums")" ]] || fail "files were added to the original album"

echo "realinput ($scenario): the copy's cover holds the note, the original album is unchanged"
