#!/usr/bin/env bash
# Start-up of the Qarnet main window against a bare Qt main window: each is
# started RUNS times as a fresh process; prints the medians and their ratio.
#   bench/startup/run_startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
probe="$build/bench/startup/bench-startup-probe"
app="$build/app"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
bare=$(for _ in $(seq "$runs"); do "$probe" bare; done | median)
ours=$(for _ in $(seq "$runs"); do "$probe" qarnet "$app"; done | median)
echo "bare Qt main window: ${bare} us (median of $runs)"
echo "Qarnet main window:  ${ours} us (median of $runs)"
awk -v a="$ours" -v b="$bare" 'BEGIN { printf "ratio: %.2f\n", a / b }'
