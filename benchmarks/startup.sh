#!/usr/bin/env bash
# Compares the window's start-up (the executable's hand-over to the window
# program, the Qt application, the window font, the window built, the
# remembered file loaded and the window shown) with a Qt window of the same
# size that shows one label in the design's stand-in face, shown and closed.
# Both run offscreen, where the editor, with no name to write and nobody to see
# it, ends right after showing its window (exit code 1). Command-line mode
# starts no Qt at all: benchmarks/command_line.sh measures it.
# Usage: benchmarks/startup.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source benchmarks/sample_files.sh
build=${1:-build}
command -v hyperfine >/dev/null || { apt-get update -qq && apt-get install -y -qq hyperfine; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/ferrowick-config" "$build/ferrowick-config-window" "$work/"
write_sample_files

export QT_QPA_PLATFORM=offscreen
hyperfine -N -i --warmup 10 --runs 200 --export-csv "$work/result.csv" \
  -n editor "$work/ferrowick-config" \
  -n label-window "$build/label_window"
# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, 'NR > 1 { mean[$1] = $2; median[$1] = $4; cpu[$1] = $5 + $6 }
  END {
    printf "ratio editor / label window: mean %.2f, median %.2f, CPU (user+system) %.2f\n",
      mean["editor"] / mean["label-window"], median["editor"] / median["label-window"],
      cpu["editor"] / cpu["label-window"]
  }' "$work/result.csv"

# Instruction counts do not depend on what else the machine is doing: the
# repeatable measure of the same comparison.
if command -v valgrind >/dev/null; then
  # The editor ends with exit code 1 offscreen (see above): only the count matters.
  instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
      awk '/Collected/ { print $NF }'
  }
  # callgrind reports the last program of a process only: the window
  # program's count, plus the executable's up to the hand-over, counted
  # alone in a copy without a window program (it stops where it would hand over).
  window=$(instructions --trace-children=yes "$work/ferrowick-config")
  mkdir "$work/alone"
  cp "$work/ferrowick-config" "$work/ferrowick-config.ini" "$work/alone/"
  handOver=$(instructions "$work/alone/ferrowick-config")
  floor=$(instructions "$build/label_window")
  awk -v w="$window" -v h="$handOver" -v b="$floor" \
    'BEGIN { printf "instructions: editor %d (hand-over %d), label window %d, ratio %.2f\n", w + h, h, b, (w + h) / b }'
fi
