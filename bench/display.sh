# Sourced by the whole-program benchmarks: a display of their own at
# 1920 x 1080 (Xvfb numbered by the server, openbox when installed so that
# windows are maximized), ended with the script.
#
#   start_bench_display <script name>
# Needs $scratch (a temporary folder) and the array pids, which the
# script's cleanup kills; exports DISPLAY and QT_QPA_PLATFORM=xcb.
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
