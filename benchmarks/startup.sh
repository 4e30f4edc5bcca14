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
build=${1:-build}
command -v hyperfine >/dev/null || { apt-get update -qq && apt-get install -y -qq hyperfine; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/ferrowick-config" "$work/"
# A typical configuration file: the editor's three sections among the game's others.
{
  printf '[environment]\r\n'
  printf 'lights = 1\r\nshadow = 1\r\nsoftshadow = 0\r\nheadinfo = 1\r\nowninfo = 1\r\nballmark = 1\r\n'
  printf 'vssmark = 1\r\nraderpos = 3\r\nrader_activity = 1\r\nmousesensitivity = 0.001500\r\n'
  printf 'mousevreverse = 0\r\neyeheight = 140.000000\r\nbirdeye = 0\r\nballtype = 1\r\nmiddle2view = 1\r\n'
  printf 'resolution = 1024x768\r\nfullscreen = 1\r\n\r\n'
  printf '[sound]\r\nvolume_master = 90\r\nvolume_bgm = 40\r\nvolume_announce = 100\r\nvolume_vss = 60\r\n'
  printf 'volume_env = 45\r\nvolume_me = 90\r\nvolume_others = 80\r\n3dsound = 1\r\n\r\n'
  printf '[network]\r\nserver = 127.0.0.1\r\nport = 7000\r\n\r\n'
  printf '[player]\r\nname = Player\r\nteam = 2\r\nnumber = 10\r\n\r\n'
} > "$work/config.cfg"
printf '[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$work/config.cfg" \
  > "$work/ferrowick-config.ini"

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
