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

for name in bare makuedit; do
    measure "$build/bench/startup_$name" >"$build/startup_$name.txt"
done
bare_us=$(cut -d' ' -f1 "$build/startup_bare.txt" | median)
edit_us=$(cut -d' ' -f1 "$build/startup_makuedit.txt" | median)
bare_kib=$(cut -d' ' -f2 "$build/startup_bare.txt" | median)
edit_kib=$(cut -d' ' -f2 "$build/startup_makuedit.txt" | median)
echo "runs: $runs"
echo "start to first paint, median: bare ${bare_us} us, makuedit ${edit_us} us, ratio $(awk "BEGIN {printf \"%.2f\", $edit_us / $bare_us}")"
echo "peak memory, median: bare ${bare_kib} KiB, makuedit ${edit_kib} KiB, ratio $(awk "BEGIN {printf \"%.2f\", $edit_kib / $bare_kib}")"
