#!/usr/bin/env bash
# Start-up of the Qarnet main window against a bare Qt main window: the two
# are started in turns, RUNS times each, as fresh processes, so that both
# see the same machine; prints the medians and their ratio.
#   bench/startup/run_startup_bench.sh [BUILD_DIR] [RUNS]
# Uses the offscreen platform unless QT_QPA_PLATFORM says otherwise
# (QT_QPA_PLATFORM=xcb DISPLAY=:99 with Xvfb for a real window system).
set -euo pipefail
build=${1:-build}
runs=${2:-21}
probe="$build/bench/startup/bench-startup-probe"
app="$build/app"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
bare_times=()
chinese_times=()
ours_times=()
for _ in $(seq "$runs"); do
    bare_times+=("$("$probe" bare 2>/dev/null)")
    chinese_times+=("$("$probe" bare-chinese 2>/dev/null)")
    ours_times+=("$("$probe" qarnet "$app" 2>/dev/null)")
done
bare=$(printf '%s\n' "${bare_times[@]}" | median)
chinese=$(printf '%s\n' "${chinese_times[@]}" | median)
ours=$(printf '%s\n' "${ours_times[@]}" | median)
echo "platform $QT_QPA_PLATFORM, $runs runs each"
echo "bare Qt main window:               ${bare} us (median)"
echo "bare window with a Chinese label:  ${chinese} us (median)"
echo "Qarnet main window:                ${ours} us (median)"
awk -v a="$ours" -v b="$bare" -v c="$chinese" \
    'BEGIN { printf "ratio to the bare window: %.2f, to the bare window with a Chinese label: %.2f\n", a / b, a / c }'
