#!/usr/bin/env bash
# The installed program: `cmake --install` into a prefix of its own puts the
# program, its folder, the desktop entry and the icon where a desktop looks
# for them, and the program started from another folder, on an album named
# relative to that folder, shows the album with its built-in pictures just as
# the program in the build does. The window is compared on the virtual display
# of the real-input scenarios, the one place its pixels can be read.
#
# Run as: install.sh <cmake> <build folder> <brevado in the build> <its folder>
set -euo pipefail
cmake=$1
build=$2
shift 2
source "$(dirname "${BASH_SOURCE[0]}")/../realinput/common.sh"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing"

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log" >&2; fail "the install failed"; }

[[ -x "$prefix/bin/brevado" ]] || fail "no bin/brevado"
for item in System/FlipSnd.WAV Template "Ruv Ezirudo/ruvezirudo.opf"; do
    [[ -e "$prefix/share/brevado/$item" ]] || fail "no share/brevado/$item"
done
entry="$prefix/share/applications/brevado.desktop"
[[ -f "$entry" ]] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $report"
[[ -z "$report" ]] || fail "desktop entry: $report"
# The entry offers the program only for what it opens as a book: album
# packages and folders, each with a sample opened below.
declare -A opens_as_book=(
    [application/oebps-package+xml]="$runtime/Ruv Ezirudo/ruvezirudo.opf"
    [inode/directory]="$scratch/pictures"
)
IFS=';' read -ra offered < <(sed -n 's/^MimeType=//p' "$entry")
(( ${#offered[@]} > 0 )) || fail "the desktop entry offers the program for nothing"
for type in "${offered[@]}"; do
    [[ -n "${opens_as_book[$type]:-}" ]] || fail "the desktop entry offers the program for $type, which opens no book"
done
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/brevado.png"
    [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] \
        || fail "no ${size}x${size} icon"
done

# The sample album in the program the build made, started in its folder.
start_program "$runtime/Ruv Ezirudo/ruvezirudo.opf"
settle built
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The installed program, started in a folder without System/ on the
# installed sample album, named relative to that folder.
program="$prefix/bin/brevado"
runtime="$scratch/elsewhere"
mkdir -p "$runtime"
start_program "../prefix/share/brevado/Ruv Ezirudo/ruvezirudo.opf"
settle installed
expect_same built installed

# A folder of pictures opens as a folder album.
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
make_album "$scratch/pictures" 3
start_program "$scratch/pictures"
# The caption names the album once it has opened, which a loaded machine
# may take longer for than the window's placing.
await_album
[[ $(xdotool getwindowname "$window") == *"Folder : $scratch/pictures" ]] \
    || fail "the folder opened no book: $(xdotool getwindowname "$window")"

# Its settings file is in the desktop's settings folder, and it made no
# folders of its own in the home folder.
[[ -f "$XDG_CONFIG_HOME/RedurarUzove/Config.ini" ]] || fail "no settings file in the desktop's settings folder"
for foreign in Library Tmp; do
    [[ ! -e "$HOME/$foreign" ]] || fail "the program made ~/$foreign"
done
