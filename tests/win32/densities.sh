#!/usr/bin/env bash
# The window at the screen densities players use (96, 120, 144 and 192 pixels
# per inch) under Wine: the client area grows with the density, every caption
# fits its control and no two controls overlap where the design keeps them
# apart. Needs DISPLAY, WINEPREFIX and Japanese settings (scripts/test-windows.sh).
# Usage: densities.sh --list | densities.sh EDITOR PROBE [CASE...]
# with the editor's .exe and the probe's .exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}

density() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# The design's client area at 96 pixels per inch and its font height.
readonly width=584 height=342 font=12

at_density() {
  local ppi=$1 text left top right bottom expected problems
  fresh
  printf '[player]\r\nname=Taro\r\n' >"$cfg"
  write_state 0 0 "$wincfg"
  at_case_end density 96
  density "$ppi"
  launch "Ferrowick Config Editor - Z:" || return
  # Every length scales with the font, whose height is rounded to a pixel.
  text=$(((font * ppi + 48) / 96))
  read -r left top right bottom < <(ask client)
  expected="$(((width * text + font / 2) / font)) $(((height * text + font / 2) / font))"
  [[ "$((right - left)) $((bottom - top))" == "$expected" ]] ||
    fail "client area at $ppi ppi is $((right - left)) x $((bottom - top)), expected ${expected/ / x }"
  problems=$(ask layout)
  [[ -z $problems ]] || fail "layout at $ppi ppi: $problems"
  # What the spinners' widest value needs against the room their edits have.
  echo "spinners at $ppi ppi (name, needs, has): $(ask spinner-room | tr '\n' ';')"
  close_editor
}
for ppi in 96 120 144 192; do
  add_case "ppi-$ppi" at_density "$ppi"
done

run_cases "${@:3}"
