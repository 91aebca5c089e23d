# Sourced by the whole-program benchmarks: a scratch folder, a display and a
# home of their own, all taken down when the script ends.
#
# Sourcing it sets $scratch (a temporary folder), the array pids (processes
# to end with the script) and $program (the program being measured, ended
# with the script while it is set).
scratch=$(mktemp -d)
pids=()
program=""
end_bench() {
    if [[ -n "$program" ]]; then kill "$program" 2>/dev/null || true; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap end_bench EXIT

# start_bench_display <script name>: Xvfb at 1920 x 1080, numbered by the
# server, and openbox when installed so that windows are maximized; exports
# DISPLAY and QT_QPA_PLATFORM=xcb.
start_bench_display() {
    local name=$1
    : >"$scratch/display"
    exec 3<>"$scratch/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [[ -s "$scratch/display" ]] && break
        sleep 0.05
    done
    [[ -s "$scratch/display" ]] || { echo "$name: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$scratch/display")"
    if command -v openbox >/dev/null; then
        openbox >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
    fi
    export QT_QPA_PLATFORM=xcb
}

# fresh_bench_home: an empty home with its settings, cache and runtime
# folders under $scratch, so that no start sees what an earlier one left.
fresh_bench_home() {
    export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    rm -rf "$HOME" "$XDG_RUNTIME_DIR"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
