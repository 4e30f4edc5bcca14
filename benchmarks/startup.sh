#!/usr/bin/env bash
# Compares the window's start-up (the Qt application, the window font, the
# window built, the remembered file loaded and the window shown) with an empty
# Qt window of the same size shown and closed. Both run offscreen, where the
# editor, with no name to write and nobody to see it, ends right after showing
# its window (exit code 1). Command-line mode no longer starts Qt there at all:
# benchmarks/command_line.sh measures it.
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
  -n empty-window "$build/empty_window"
# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, 'NR > 1 { mean[$1] = $2; median[$1] = $4; cpu[$1] = $5 + $6 }
  END {
    printf "ratio editor / empty window: mean %.2f, median %.2f, CPU (user+system) %.2f\n",
      mean["editor"] / mean["empty-window"], median["editor"] / median["empty-window"],
      cpu["editor"] / cpu["empty-window"]
  }' "$work/result.csv"

# Instruction counts do not depend on what else the machine is doing: the
# repeatable measure of the same comparison.
if command -v valgrind >/dev/null; then
  # The editor ends with exit code 1 offscreen (see above): only the count matters.
  instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
      awk '/Collected/ { print $NF }'
  }
  editor=$(instructions "$work/ferrowick-config")
  empty=$(instructions "$build/empty_window")
  awk -v e="$editor" -v b="$empty" \
    'BEGIN { printf "instructions: editor %d, empty window %d, ratio %.2f\n", e, b, e / b }'
fi
