#!/usr/bin/env bash
# The same cases on a Japanese Windows (ANSI code page 932) and on a Western
# one (1252): configuration text is code page 932 whatever the system's, and a
# file name of any script loads, saves and is remembered. Needs DISPLAY and,
# from scripts/test-windows.sh, WINEPREFIX (Japanese settings) and
# WINEPREFIX_1252 (Western settings).
# Usage: code_pages.sh --list | code_pages.sh EDITOR PROBE CODE_PAGE [CASE...]
# with the editor's .exe, the probe's .exe and the code page (932 or 1252).
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}
codepage=${3-}
if [[ $codepage == 1252 ]]; then
  export WINEPREFIX=${WINEPREFIX_1252:?a prefix with Western settings is needed} LANG=en_US.UTF-8
fi

# The code page 932 bytes of UTF-8 text.
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# A Windows path as the state file stores it: the ANSI code page's text where
# that page holds it, else the UTF-8 byte order mark and UTF-8.
stored() {
  if [[ $codepage == 932 ]] && sjis "$1" >/dev/null 2>&1; then
    sjis "$1"
  elif [[ $codepage == 1252 ]] && printf '%s' "$1" | iconv -f UTF-8 -t CP1252 >/dev/null 2>&1; then
    printf '%s' "$1" | iconv -f UTF-8 -t CP1252
  else
    printf '\xEF\xBB\xBF%s' "$1"
  fi
}
# The editor's state file naming path, at 40, 50.
state_for() {
  { printf '[MainForm]\r\nLeft=40\r\nTop=50\r\n\r\n[Settings]\r\nFilename='; stored "$1"; printf '\r\n\r\n'; } >"$state"
}
# A fresh case whose configuration file lies in the folder given (UTF-8).
fresh_in() {
  fresh
  mkdir -p "$dir/$1"
  cfg="$dir/$1/config.cfg"
  wincfg="Z:${cfg//\//\\}"
}
click() {
  xdotool mousemove $(point centre "$1") click 1
}

# --- Command-line mode: a Japanese name lands as its 932 bytes, a character
# 932 lacks as "?" ------------------------------------------------------------
command_line() {
  local argument=$1 expected=$2 code
  fresh_in .
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  state_for "$wincfg"
  run_to_end "$dir/out" "$dir/ferrowick-config.exe" "$argument"
  [[ $code == 0 ]] || fail "exit code $code for $argument: $(cat "$dir/out")"
  cmp -s "$cfg" <(printf '[player]\r\nname = '; sjis "$expected"; printf '\r\n\r\n') ||
    fail "name for '$argument': $(od -c "$cfg" | head -5)"
}
while IFS='|' read -r name argument expected; do
  add_case "command-line-$name" command_line "$argument" "$expected"
done <<'CASES'
japanese|鈴木 一郎|鈴木 一郎
vendor-characters|山田①髙|山田①髙
not-in-932|Jürgen|J?rgen
CASES

# --- A configuration file in a folder of another script: the window loads it,
# shows its Japanese name as itself, writes it back with every byte of the
# name, and the state file remembers the folder --------------------------------
folder_case() {
  local folder=$1
  fresh_in "$folder"
  { printf '[player]\r\nname='; sjis '山田①髙'; printf '\r\n'; } >"$cfg"
  state_for "$wincfg"
  cp "$state" "$dir/state.before"
  launch "Ferrowick Config Editor - Z:.*$folder.config\.cfg\$" || return
  await "the name shown in $folder" answers "山田①髙" text nameEdit
  click SaveConfigFileButton
  await "the name written back in $folder" holds "$cfg" "^name = $(sjis '山田①髙')"$'\r$'
  close_editor
  cmp -s "$state" "$dir/state.before" || fail "state file in $folder: $(od -c "$state" | head -8)"
}
while IFS='|' read -r name folder; do
  add_case "folder-$name" folder_case "$folder"
done <<'CASES'
japanese|設定
latin|Jürgen
outside-both-code-pages|☃
CASES

# --- The name field: a loaded name the code page spells in more than one way,
# or with a byte that starts no character, goes back byte for byte when nobody
# touched it; text put in by another program is held to 24 bytes, and only
# its first line comes in, without control characters ------------------------
name_field() {
  local loaded x30 how text expected
  fresh_in .
  loaded='\xED\x40\xEE\xE0\x87\x9A\xFF'
  printf "[player]\r\nname=$loaded\r\n" >"$cfg"
  state_for "$wincfg"
  launch "Ferrowick Config Editor - Z:" || return
  click SaveConfigFileButton
  await "the loaded name written back unchanged" holds "$cfg" "^name = $(printf "$loaded")"$'\r$'
  x30=$(printf 'x%.0s' $(seq 1 30))
  while IFS='|' read -r how text expected; do
    printf -v text '%b' "$text"  # the rows spell CR, LF and tab as \r, \n and \t
    ask insert set-text nameEdit "" || fail "cannot empty the name field"
    ask insert "$how" nameEdit "$text" || fail "cannot $how"
    await "'$expected' in the name field after $how of '$text'" answers "$expected" text nameEdit
  done <<CASES
replace-sel|$x30|${x30:0:24}
set-text|鈴木一郎鈴木一郎鈴木一郎鈴木一郎|鈴木一郎鈴木一郎鈴木一郎
paste|ああああああああああああああああ|ああああああああああああ
replace-sel|Jürgen|
set-text|Player\r\n[sound]\r\nvolume_bgm=0|Player
replace-sel|太郎\n[sound]|太郎
replace-sel|\r\n[sound]|
set-text|Ta\tro|Taro
CASES
  # A single-line field takes the first line of what is pasted.
  ask insert set-text nameEdit "" || fail "cannot empty the name field"
  ask insert paste nameEdit $'一行目\r\n二行目' || fail "cannot paste two lines"
  await "the first pasted line alone in the name field" answers "一行目" text nameEdit
  ask insert set-text nameEdit "" || fail "cannot empty the name field"
  ask insert replace-sel nameEdit "太郎" || fail "cannot replace-sel"
  click SaveConfigFileButton
  await "the edited name written" holds "$cfg" "^name = $(sjis 太郎)"$'\r$'
  # Another program's lines: the file holds the first as the name, and no
  # line of the rest.
  LC_ALL=C sed "s/^name = $(sjis 太郎)/name = Player/" "$cfg" >"$dir/expected"
  ask insert set-text nameEdit $'Player\r\n[sound]\r\nvolume_bgm=0' || fail "cannot set three lines"
  ask insert replace-sel nameEdit $'\r\nvolume_bgm=0' || fail "cannot replace-sel a line break"
  click SaveConfigFileButton
  await "the first line written as the name" holds "$cfg" $'^name = Player\r$'
  expect_same "the file after lines from another program" "$cfg" "$dir/expected"
  close_editor
}
add_case name-field name_field

run_cases "${@:4}"
