#!/usr/bin/env bash
# Start-up time (process start to the first paint of the main window) and peak
# memory of the editor beside a bare Qt Widgets program, on one Xvfb server.
# Usage: bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build}"
runs="${2:-30}"
display=":97"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb

measure() {
    local program="$1" start end rss
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        rss=$("$program" | awk '/maxrss_kib/ {print $2}')
        end=$(date +%s%N)
        echo "$(( (end - start) / 1000 )) $rss"
    done
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# Interleaved, so that a slow spell of the machine hits all three alike.
for _ in $(seq "$runs"); do
    for name in bare bare_text makuedit; do
        runs=1 measure "$build/bench/startup_$name" >>"$build/startup_$name.txt.new"
    done
done
for name in bare bare_text makuedit; do
    mv "$build/startup_$name.txt.new" "$build/startup_$name.txt"
done
us() { cut -d' ' -f1 "$build/startup_$1.txt" | median; }
kib() { cut -d' ' -f2 "$build/startup_$1.txt" | median; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
echo "runs: $runs each"
for floor in bare bare_text; do
    echo "start to first paint, median: $floor $(us $floor) us, makuedit $(us makuedit) us, ratio $(ratio "$(us makuedit)" "$(us $floor)")"
    echo "peak memory, median: $floor $(kib $floor) KiB, makuedit $(kib makuedit) KiB, ratio $(ratio "$(kib makuedit)" "$(kib $floor)")"
done
