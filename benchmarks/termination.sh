#!/usr/bin/env bash
# Sends SIGTERM at random moments from 5 ms after start into command-line
# runs (the window program on a private X display, and the run without one)
# and counts the runs that ended without their orderly exit (exit code 0 with
# the name written): a signal that came before main held it back, or one the
# program left to its default action, ends the process with 143 instead.
# Usage: benchmarks/termination.sh [build-dir] [runs]   (defaults: build, 150)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-150}
work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/ferrowick-config" "$build/ferrowick-config-window" "$work/"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do [[ -s $work/display ]] && break; sleep 0.1; done

# One mode: "window" on the X display, "headless" without one.
measure() {
  local mode=$1 abrupt=0 latest=0 delay code
  for ((run = 0; run < runs; run++)); do
    printf '[player]\r\nname=Old\r\n' >"$work/game.cfg"
    printf '[Settings]\r\nFilename=%s\r\n' "$work/game.cfg" >"$work/ferrowick-config.ini"
    delay=$((5 + RANDOM % 96))
    if [[ $mode == window ]]; then
      DISPLAY=":$(cat "$work/display")" "$work/ferrowick-config" Taro 2>/dev/null &
    else
      env -u DISPLAY -u WAYLAND_DISPLAY "$work/ferrowick-config" Taro 2>/dev/null &
    fi
    local pid=$!
    sleep "0.$(printf '%03d' "$delay")"
    kill -TERM "$pid" 2>/dev/null || true
    code=0
    wait "$pid" || code=$?
    if ((code != 0)); then
      abrupt=$((abrupt + 1))
      echo "$mode: exit code $code after $delay ms" >&2
      if ((delay > latest)); then latest=$delay; fi
    fi
  done
  echo "$mode: $abrupt of $runs SIGTERMs sent 5 to 100 ms after start ended the run without its orderly exit" \
    "$( ((abrupt > 0)) && echo "(the latest at $latest ms)")"
}
measure window
measure headless
