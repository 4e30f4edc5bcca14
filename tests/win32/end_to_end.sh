#!/usr/bin/env bash
# End-to-end tests of the Windows executable under Wine: it is started as a
# user or another program would start it and driven with xdotool. Needs
# DISPLAY, WINEPREFIX and Japanese settings (scripts/test-windows.sh).
# Usage: end_to_end.sh --list | end_to_end.sh EDITOR LAUNCHER PROBE FULL_SAVE [CASE...]
# with the editor's .exe, the exact-command-line launcher's .exe, the probe's .exe and
# the full save of the design values (tests/common/design_full_save.cfg).
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
launcher=${2-}
probe=${3-}
design_full_save=${4-}

# Writes the exact command line for the case's copy of the editor, the
# arguments given as a printf format, into the file the launcher reads.
command_line() {
  printf '"Z:%s" ' "${dir//\//\\}\\ferrowick-config.exe" >"$dir/line"
  printf "$1" >>"$dir/line"
}

# --- Command-line mode: exact command lines through CreateProcessA -----------
# The arguments after the program's name (printf format), the name the
# configuration file must hold afterwards (printf format).
command_line_case() {
  local arguments=$1 expected=$2 code
  fresh
  printf '[environment]\r\nlights=0\r\n; gone\r\n[player]\r\nname=Old\r\nteam=2\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
  command_line "$arguments"
  run_to_end "$dir/out" "$launcher" "Z:${dir//\//\\}\\line"
  [[ $code == 0 ]] || fail "exit code $code for $arguments: $(cat "$dir/out")"
  expect_file "configuration file for $arguments" "$cfg" \
    "[environment]\r\nlights = 0\r\n\r\n[player]\r\nname = $expected\r\nteam = 2\r\n\r\n"
  expect_file "state file rewritten" "$state" "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
}
while IFS='|' read -r name arguments expected; do
  add_case "command-line-$name" command_line_case "$arguments" "$expected"
done <<'CASES'
one-word|Taro|Taro
quoted-blank|"Taro Yamada"|Taro Yamada
second-argument-ignored|Taro Jiro|Taro
empty-first-argument|"" Taro|Taro
quotes-inside-a-word|Ta"ro Ya"mada|Taro Yamada
unclosed-quote|"Taro|Taro
backslashes-before-a-quote|a\\"b c"|a\\b c
quoted-blank-alone|" "| 
code-page-bytes|\x91\xBE\x98\x59|\x91\xBE\x98\x59
second-bytes-a-backslash|"\x95\x5C \x83\x5C"|\x95\x5C \x83\x5C
CASES

# A quote pair alone is no argument: the editor starts as usual and the file stays.
command_line_no_argument() {
  fresh
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
  command_line '""'
  start "$dir/out" "$launcher" "Z:${dir//\//\\}\\line"
  await_window "Ferrowick Config Editor - " || return
  press "$window" alt+F4
  wait_exit "$pid" || fail "exit code $?"
  expect_file "configuration file untouched" "$cfg" "[player]\r\nname=Old\r\n"
}
add_case command-line-no-argument command_line_no_argument

# --- A full save from the window, then the state file at exit -----------------
full_save() {
  fresh
  # A foreign section first, two sections holding a few values apart from the
  # design values (the radar's exchanged index, a real in short form), a missing
  # one: the known entries stay where they are, the others follow in table
  # order, the missing section comes last.
  {
    printf '[other]\r\nx=1\r\n[environment]\r\nlights=1\r\nshadow =0\r\nsoftshadow=1\r\nheadinfo=1\r\nowninfo=1\r\n'
    printf 'ballmark=1\r\nvssmark=1\r\nraderpos=1\r\nrader_activity=1\r\nmousesensitivity=0.0025\r\n'
    printf '[sound]\r\nvolume_master  =  70\r\n'
  } >"$cfg"
  {
    printf '[other]\r\nx = 1\r\n\r\n'
    design_save "$design_full_save" shadow=0 raderpos=1 mousesensitivity=0.002500 volume_master=70
  } >"$dir/expected" || fail "the design values' full save lacks an entry"
  write_state 60 70 "$wincfg"
  launch "Ferrowick Config Editor - Z:" || return
  # Enter with the focus in the name field is the write button.
  await "the focus in the name field" answers nameEdit focus || return
  press "$id" Return
  await "the saved file" holds "$cfg" '^\[player\]'
  expect_same "full save" "$cfg" "$dir/expected"
  close_editor
  expect_file "state file at exit" "$state" "[MainForm]\r\nLeft=60\r\nTop=70\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
}
add_case full-save full_save

# --- The program-level error box: a read-only state file at exit --------------
error_box() {
  local box handle class owner title lines first_line seen i code winstate
  fresh
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  write_state 10 20 "$wincfg"
  chmod 444 "$state"
  at_case_end chmod 644 "$state"
  launch "Ferrowick Config Editor - Z:" || return
  press "$id" alt+F4
  await_window "アプリケーション エラー" || return
  box=$window
  # Read from the screen once it takes keys: no owner, the exact title, and the two lines.
  await "the error box active" focused_on "$window" '^アプリケーション エラー$' || return
  IFS=$'\t' read -r handle class _ owner _ title < <(window_line '#32770' '^アプリケーション エラー$')
  [[ $title == "アプリケーション エラー" && $owner == 0x0 ]] ||
    fail "error box titled '$title', class '$class', owner '$owner'"
  mapfile -t lines < <(ask texts "$handle" | tr -d '\r')
  first_line='^EFCreateError がモジュール ferrowick-config\.exe の [0-9A-F]{8} で発生しました。$'
  seen=0
  for ((i = 0; i < ${#lines[@]}; i++)); do
    [[ ${lines[i]} =~ $first_line ]] || continue
    seen=1
    [[ ${lines[i + 1]-} == "ファイル Z:${state//\//\\} を作成できません." ]] ||
      fail "error box second line: '${lines[i + 1]-}'"
  done
  ((seen)) || fail "error box texts: $(printf '%s|' "${lines[@]}")"
  press "$box" Return
  wait_exit "$pid"
  code=$?
  [[ $code == 1 ]] || fail "exit code $code, expected 1"
  winstate="Z:${state//\//\\}"
  grep -aq "^EFCreateError がモジュール ferrowick-config.exe の [0-9A-F]\{8\} で発生しました。" "$dir/out" ||
    fail "error box text: $(cat "$dir/out")"
  grep -aqF "ファイル $winstate を作成できません." "$dir/out" || fail "create message: $(cat "$dir/out")"
  chmod 644 "$state"
  expect_file "state file unchanged" "$state" "[MainForm]\r\nLeft=10\r\nTop=20\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
}
add_case error-box error_box

# --- A file that cannot be written: the exception display, and the run goes on --
# Starts the program of the case's folder named exe on the read-only file cfg,
# presses Enter to write, and expects the exception display titled exactly
# title (the application title: the executable's name, cut and lowered) with
# the file-create message for the path shown; the run then goes on and ends
# normally, the file unchanged.
expect_exception_display() {
  local exe=$1 title=$2 shown=$3 box handle seen texts
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  chmod 444 "$cfg"
  at_case_end chmod 644 "$cfg"
  start "$dir/out" "$dir/$exe"
  await "the editor's window" editor_shown "Ferrowick Config Editor - Z:" || return
  id=$window
  IFS=$'\t' read -r _ _ _ _ _ seen < <(window_line TMainForm .)
  [[ $seen == "Ferrowick Config Editor - $shown" ]] || fail "caption '$seen'"
  await "the focus in the name field" answers nameEdit focus || return
  press "$id" Return
  await_window "^$title\$" || return
  box=$window
  await "the exception display active" focused_on "$window" "^$title\$" || return
  # The X search ignores case; the probe's comparison does not.
  IFS=$'\t' read -r handle _ _ _ _ seen < <(window_line '#32770' "^$title\$")
  [[ $seen == "$title" ]] || fail "exception display titled '$seen'"
  texts=$(ask texts "$handle")
  grep -qxF "ファイル $shown を作成できません." <<<"$texts" || fail "exception display text: $texts"
  press "$box" Return
  await "the exception display closed" gone "#32770" "^$title\$"
  await "the focus back in the name field" answers nameEdit focus
  close_editor
  chmod 644 "$cfg"
  expect_file "configuration file unchanged" "$cfg" "[player]\r\nname=Old\r\n"
}

exception_display() {
  fresh
  write_state 30 40 "$wincfg"
  expect_exception_display ferrowick-config.exe ferrowick-config "$wincfg"
}
add_case exception-display exception_display

# --- The same under a mixed-case program name, the file in a folder with a
# Japanese name: the title and the message spell both as they are -----------
exception_display_japanese_folder() {
  local ansicfg
  fresh
  mkdir "$dir/ゲーム"
  cfg="$dir/ゲーム/config.cfg"
  wincfg="Z:${cfg//\//\\}"
  cp "$editor" "$dir/CfgEdit.exe"
  state="$dir/CfgEdit.ini"
  # The state file holds the path in the ANSI code page.
  ansicfg=$(printf '%s' "$wincfg" | iconv -f UTF-8 -t CP932)
  write_state 30 40 "$ansicfg"
  expect_exception_display CfgEdit.exe Cfgedit "$wincfg" || return
  expect_file "state file of the mixed-case name" "$state" \
    "[MainForm]\r\nLeft=30\r\nTop=40\r\n\r\n[Settings]\r\nFilename=${ansicfg//\\/\\\\}\r\n\r\n"
}
add_case exception-display-japanese-folder exception_display_japanese_folder

# --- No file chosen: the open dialog first, then the write button's message ----
no_file() {
  fresh
  start_without_file || return
  close_no_file_message || return
  await "the focus back in the name field" answers nameEdit focus
  close_editor
  expect_file "state file with no file chosen" "$state" "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"
}
add_case no-file no_file

run_cases "${@:5}"
