#!/usr/bin/env bash
# Command-line mode without a display, writing a name into a 1 KB file,
# against two floors: a program that links the same Qt libraries and returns at
# once (what loading them costs), and `git config --file FILE player.name NAME`
# (a small tool doing the same kind of edit). Instructions are counted with
# callgrind, which does not depend on what else the machine is doing; wall
# times with hyperfine, with fsync neutralised by eatmydata for all three (git
# does not flush a config file; the editor must). A comparison whose tool is
# missing is skipped.
# Usage: benchmarks/command_line.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/ferrowick-config" "$work/"
# About 1 KB: the editor's three sections among the game's others.
{
  printf '[environment]\r\n'
  printf 'lights = 1\r\nshadow = 1\r\nsoftshadow = 0\r\nheadinfo = 1\r\nowninfo = 1\r\nballmark = 1\r\n'
  printf 'vssmark = 1\r\nraderpos = 3\r\nrader_activity = 1\r\nmousesensitivity = 0.001500\r\n'
  printf 'mousevreverse = 0\r\neyeheight = 140.000000\r\nbirdeye = 0\r\nballtype = 1\r\nmiddle2view = 1\r\n'
  printf 'resolution = 1024x768\r\nfullscreen = 1\r\nrefresh = 60\r\nvsync = 1\r\ngamma = 1.000000\r\n\r\n'
  printf '[sound]\r\nvolume_master = 90\r\nvolume_bgm = 40\r\nvolume_announce = 100\r\nvolume_vss = 60\r\n'
  printf 'volume_env = 45\r\nvolume_me = 90\r\nvolume_others = 80\r\n3dsound = 1\r\ndevice = default\r\n\r\n'
  printf '[network]\r\nserver = 127.0.0.1\r\nport = 7000\r\ntimeout = 30\r\nretries = 3\r\n'
  printf 'lobby = lobby.example.org\r\nproxy = none\r\nbandwidth = 512\r\nlatencycheck = 1\r\n\r\n'
  printf '[display]\r\nwidth = 1024\r\nheight = 768\r\ndepth = 32\r\nantialias = 2\r\ntexture = high\r\n'
  printf 'anisotropy = 4\r\nshadowmap = 1024\r\nfog = 1\r\ngrass = 1\r\ncrowd = 1\r\n\r\n'
  printf '[keys]\r\n'
  for key in up down left right jump pass shoot sprint chat map menu camera; do printf '%s = %d\r\n' "$key" "${#key}"; done
  printf '\r\n[player]\r\nname = Player\r\nteam = 2\r\nnumber = 10\r\n\r\n'
} > "$work/config.cfg"
# The same entries as git spells them (no "_", no leading digit, LF line ends).
tr -d '\r' <"$work/config.cfg" | sed 's/_/-/g; s/^3dsound/sound3d/' >"$work/git.cfg"
printf '[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$work/config.cfg" \
  > "$work/ferrowick-config.ini"
echo "configuration file: $(stat -c %s "$work/config.cfg") bytes"

# No display: the display-free front end.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
editor=("$work/ferrowick-config" Taro)
empty=("$build/empty_program")
git=(git config --file "$work/git.cfg" player.name Taro)

if command -v valgrind >/dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      awk '/Collected/ { print $NF }'
  }
  e=$(instructions "${editor[@]}")
  b=$(instructions "${empty[@]}")
  awk -v e="$e" -v b="$b" \
    'BEGIN { printf "instructions: editor %d, empty Qt program %d, ratio %.2f\n", e, b, e / b }'
  if command -v git >/dev/null; then
    g=$(instructions "${git[@]}")
    awk -v e="$e" -v g="$g" 'BEGIN { printf "instructions: git config %d, editor / git %.1f\n", g, e / g }'
  else
    echo "git not found: the comparison with git config is skipped"
  fi
else
  echo "valgrind not found: instruction counts skipped"
fi

if ! command -v hyperfine >/dev/null || ! command -v eatmydata >/dev/null; then
  apt-get install -y -qq hyperfine eatmydata >/dev/null 2>&1 || true
fi
if command -v hyperfine >/dev/null && command -v eatmydata >/dev/null; then
  commands=(-n editor "eatmydata ${editor[*]}" -n empty-qt-program "eatmydata ${empty[*]}")
  command -v git >/dev/null && commands+=(-n git-config "eatmydata ${git[*]}")
  hyperfine -N --warmup 10 --runs 200 --export-csv "$work/result.csv" "${commands[@]}" >/dev/null 2>&1
  # Columns: command,mean,stddev,median,user,system,min,max (seconds).
  awk -F, 'NR > 1 { printf "wall time (fsync neutralised): %s median %.2f ms\n", $1, $4 * 1000 }' "$work/result.csv"
else
  echo "hyperfine or eatmydata not found: wall times skipped"
fi
