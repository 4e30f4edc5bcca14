#!/usr/bin/env bash
# Builds the Windows executable and the core's suites and packs the release
# archive (scripts/package-windows.sh), then runs the suites, the end-to-end
# tests and the archive's check under Wine: one private prefix for the whole
# run, booted once, with Japanese settings so that the ANSI code page is 932,
# and a second one with Western settings (code page 1252) for the cases that
# run on both, on a private X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package-windows.sh

scratch=$(mktemp -d)
xvfb=
cleanup() {
  WINEPREFIX="$scratch/prefix-1252" wineserver -k 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Room for the window at 192 pixels per inch.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || { echo "test-windows.sh: Xvfb named no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=
# A prefix keeps the code page it was booted with.
boot() {
  mkdir -p "$WINEPREFIX"
  # One server for every program of the run, kept until the cleanup stops it.
  wineserver -p
  wineboot -i >/dev/null 2>&1
  # The window's design font is not installed here: the system's substitution
  # shows it in the metric-compatible IPA face, as the Linux build does.
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1
}
WINEPREFIX="$scratch/prefix-1252" LANG=en_US.UTF-8 boot
export WINEPREFIX_1252="$scratch/prefix-1252"
export WINEPREFIX="$scratch/prefix" LANG=ja_JP.UTF-8
boot

ctest --test-dir build-windows --output-on-failure "$@"
