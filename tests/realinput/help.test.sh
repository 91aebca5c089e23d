#!/usr/bin/env bash
# Help > Contents hands the generated help page, and Help > More Information
# the program's web address, to the desktop's opener (xdg-open), which starts
# the program the user's mimeapps.list names: here a stand-in that logs what
# it is given.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
command -v xdg-open >/dev/null || fail "xdg-open is missing (xdg-utils)"
# No desktop environment: xdg-open takes its generic way, through mimeapps.list.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER

opened="$scratch/opened.log"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cat >"$scratch/browser.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$opened"
SCRIPT
chmod +x "$scratch/browser.sh"
cat >"$XDG_DATA_HOME/applications/logging-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Logging Browser
Exec=$scratch/browser.sh %u
MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;
NoDisplay=true
ENTRY
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<LIST
[Default Applications]
text/html=logging-browser.desktop
x-scheme-handler/http=logging-browser.desktop
x-scheme-handler/https=logging-browser.desktop
LIST

# wait_opened <count>: the log holds that many lines within ten seconds.
wait_opened() {
    for _ in $(seq 100); do
        [[ -f "$opened" && $(wc -l <"$opened") -ge $1 ]] && return 0
        sleep 0.1
    done
    fail "the desktop opened $(cat "$opened" 2>/dev/null | wc -l) addresses, not $1"
}

# choose_help <downs>: Help (Alt+H), then the item that many rows down.
choose_help() {
    xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool key alt+h
    sleep 0.5
    for _ in $(seq "$1"); do
        xdotool key Down
        sleep 0.2
    done
    xdotool key Return
}

make_album "$scratch/album" 4
start_program "$scratch/album"
settle start

# Help > Contents: the first item.
choose_help 0
wait_opened 1
page=$(sed -n 1p "$opened")
page=${page#file://}
[[ "$page" == "$(cd "$runtime" && pwd -P)/System/Help/Contents.htm" ]] \
    || fail "Contents opened '$(sed -n 1p "$opened")'"
grep -q "<title>Brevado Help</title>" "$page" || fail "the help page is not the program's"

# Help > More Information: the next item past the separator.
choose_help 1
wait_opened 2
address=$(sed -n 2p "$opened")
[[ "$address" == "https://example.org/brevado/" ]] || fail "More Information opened '$address'"
