#!/usr/bin/env bash
# The window at the screen densities players use (96, 120, 144 and 192 pixels
# per inch) under Wine: the client area grows with the density, every caption
# fits its control, each spinner's edit shows both ends of its range whole and
# no two controls overlap where the design keeps them apart. Then the window started at another density is told that its screen
# now has this one, as when it moves between a laptop's screen and a monitor:
# it takes the same layout as a start there, in the same place.
# Needs DISPLAY, WINEPREFIX and Japanese settings (scripts/test-windows.sh).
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

# The outer top-left corner of the editor's main window, "left top".
window_corner() {
  split_line "$(window_line TMainForm .)"
  echo "${w_rect% * *}"
}

at_density() {
  local ppi=$1 from=$2 text left top right bottom expected problems corner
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
  ask places >"$dir/started" || fail "no places at $ppi ppi"
  close_editor

  # Away from the screen's corner, where a window that lost its place would go.
  write_state 40 30 "$wincfg"
  density "$from"
  launch "Ferrowick Config Editor - Z:" || return
  corner=$(window_corner)
  ask change-density "$ppi" || fail "the density change from $from to $ppi ppi was not delivered"
  ask places >"$dir/changed" || fail "no places after the change to $ppi ppi"
  cmp -s "$dir/started" "$dir/changed" ||
    fail "layout after a change from $from to $ppi ppi differs from a start at $ppi ppi (started -> changed): $(
      awk 'NR == FNR { start[FNR] = $0; next } $0 != start[FNR] { print start[FNR] " -> " $0 }' \
        "$dir/started" "$dir/changed" | head -5 | paste -sd ';')"
  [[ $(window_corner) == "$corner" ]] ||
    fail "the window moved from $corner to $(window_corner) on the change from $from to $ppi ppi"
  problems=$(ask layout "$ppi")
  [[ -z $problems ]] || fail "layout after the change to $ppi ppi: $problems"
  close_editor
}
# Each density is also reached by a change from another: 96 from 120 (a
# laptop's 125 % to a monitor's 100 %), the others from 96.
for ppi in 96 120 144 192; do
  add_case "ppi-$ppi" at_density "$ppi" "$((ppi == 96 ? 120 : 96))"
done

run_cases "${@:3}"
