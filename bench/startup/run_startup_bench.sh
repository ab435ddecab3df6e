#!/usr/bin/env bash
# Start-up of Qarnet against a bare Qt main window with one Chinese label,
# from process start to the first painted frame, under a fresh Xvfb. The two
# start in turns, RUNS times each, as fresh processes; prints the medians and
# their ratio.
#   bench/startup/run_startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
timer="$build/bench/startup/bench-first-paint"
bare="$build/bench/startup/bench-startup-bare"
qarnet="$build/bin/qarnet"
for program in "$timer" "$bare" "$qarnet"; do
    [ -x "$program" ] || { echo "missing $program (build first; the timer needs libxdamage-dev)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: the first number from 140 on that nobody holds.
display=140
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do xdpyinfo -display ":$display" >/dev/null 2>&1 && break; sleep 0.05; done
kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start on :$display" >&2; exit 2; }
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
# Nothing of the machine's user: own settings and a data folder holding a
# copy of the delivered database.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$work/folder/data"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$build/share/qarnet/zjcj.db" "$work/folder/data/zjcj.db"
chmod u+w "$work/folder/data/zjcj.db"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# One start of each first, unmeasured: the file cache is warm for both.
"$timer" "$bare" >/dev/null
"$timer" "$qarnet" --home "$work/folder" >/dev/null
bare_times=()
ours_times=()
for _ in $(seq "$runs"); do
    bare_times+=("$("$timer" "$bare")")
    ours_times+=("$("$timer" "$qarnet" --home "$work/folder")")
done
bare_median=$(printf '%s\n' "${bare_times[@]}" | median)
ours_median=$(printf '%s\n' "${ours_times[@]}" | median)
echo "Xvfb 1920x1080, $runs starts each, from process start to the first painted frame"
echo "bare Qt main window with a Chinese label: $((bare_median / 1000)).$(printf '%03d' $((bare_median % 1000))) ms (median)"
echo "Qarnet main window:                       $((ours_median / 1000)).$(printf '%03d' $((ours_median % 1000))) ms (median)"
awk -v a="$ours_median" -v b="$bare_median" 'BEGIN { printf "ratio: %.2f\n", a / b }'
