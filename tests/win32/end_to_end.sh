#!/usr/bin/env bash
# End-to-end tests of the Windows executable under Wine: it is started as a
# user or another program would start it and driven with xdotool. Needs
# DISPLAY, WINEPREFIX and Japanese settings (scripts/test-windows.sh).
# Arguments: the editor's .exe, the exact-command-line launcher's .exe, the probe's .exe,
# the full save of the design values (tests/common/design_full_save.cfg).
set -uo pipefail
editor=$1
launcher=$2
probe=$3
design_full_save=$4
source "$(dirname "$0")/common.sh"

# --- Command-line mode: exact command lines through CreateProcessA -----------
# Each line: the arguments after the program's name (printf format), the name
# the configuration file must hold afterwards (printf format).
while IFS='|' read -r arguments expected; do
  fresh "command-line-$(printf '%s' "$arguments" | md5sum | cut -c1-8)"
  printf '[environment]\r\nlights=0\r\n; gone\r\n[player]\r\nname=Old\r\nteam=2\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
  printf '"Z:%s" ' "${dir//\//\\}\\ferrowick-config.exe" >"$dir/line"
  printf "$arguments" >>"$dir/line"
  timeout 120 wine "$launcher" "Z:${dir//\//\\}\\line" >"$dir/out" 2>&1
  code=$?
  [[ $code == 0 ]] || fail "exit code $code for $arguments: $(cat "$dir/out")"
  expect_file "configuration file for $arguments" "$cfg" \
    "[environment]\r\nlights = 0\r\n\r\n[player]\r\nname = $expected\r\nteam = 2\r\n\r\n"
  expect_file "state file rewritten" "$state" "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
done <<'CASES'
Taro|Taro
"Taro Yamada"|Taro Yamada
Taro Jiro|Taro
"" Taro|Taro
Ta"ro Ya"mada|Taro Yamada
"Taro|Taro
a\\"b c"|a\\b c
" "| 
\x91\xBE\x98\x59|\x91\xBE\x98\x59
"\x95\x5C \x83\x5C"|\x95\x5C \x83\x5C
CASES

# A quote pair alone is no argument: the editor starts as usual and the file stays.
fresh command-line-no-argument
printf '[player]\r\nname=Old\r\n' >"$cfg"
write_state 37 45 "$wincfg"
printf '"Z:%s" ""' "${dir//\//\\}\\ferrowick-config.exe" >"$dir/line"
wine "$launcher" "Z:${dir//\//\\}\\line" >"$dir/out" 2>&1 &
pid=$!
if id=$(wait_window "Ferrowick Config Editor - "); then
  press "$id" alt+F4
else
  fail "no window"
fi
wait_exit "$pid" || fail "exit code $?"
expect_file "configuration file untouched" "$cfg" "[player]\r\nname=Old\r\n"

# --- A full save from the window, then the state file at exit -----------------
fresh full-save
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
wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if id=$(wait_window "Ferrowick Config Editor - Z:"); then
  sleep 1
  # Enter with the focus in the name field is the write button.
  press "$id" Return
  for _ in $(seq 1 100); do cmp -s "$cfg" "$dir/expected" && break; sleep 0.1; done
  expect_same "full save" "$cfg" "$dir/expected"
  press "$id" alt+F4
else
  fail "no window: $(cat "$dir/out")"
fi
wait_exit "$pid" || fail "exit code $?"
expect_file "state file at exit" "$state" "[MainForm]\r\nLeft=60\r\nTop=70\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"

# --- The program-level error box: a read-only state file at exit --------------
fresh error-box
printf '[player]\r\nname=Old\r\n' >"$cfg"
write_state 10 20 "$wincfg"
chmod 444 "$state"
wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if id=$(wait_window "Ferrowick Config Editor - Z:"); then
  press "$id" alt+F4
  if box=$(wait_window "アプリケーション エラー"); then
    sleep 1
    # Read from the screen: no owner, the exact title, and the two lines.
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
  else
    fail "no error box"
  fi
else
  fail "no window: $(cat "$dir/out")"
fi
wait_exit "$pid"
code=$?
[[ $code == 1 ]] || fail "exit code $code, expected 1"
winstate="Z:${state//\//\\}"
grep -aq "^EFCreateError がモジュール ferrowick-config.exe の [0-9A-F]\{8\} で発生しました。" "$dir/out" ||
  fail "error box text: $(cat "$dir/out")"
grep -aqF "ファイル $winstate を作成できません." "$dir/out" || fail "create message: $(cat "$dir/out")"
chmod 644 "$state"
expect_file "state file unchanged" "$state" "[MainForm]\r\nLeft=10\r\nTop=20\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"

# --- A file that cannot be written: the exception display, and the run goes on --
# Starts the program of the fresh folder named exe on the read-only file cfg,
# presses Enter to write, and expects the exception display titled exactly
# title (the application title: the executable's name, cut and lowered) with
# the file-create message for the path shown; the run then goes on and ends
# normally, the file unchanged.
expect_exception_display() {
  local exe=$1 title=$2 shown=$3 id box handle seen texts
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  chmod 444 "$cfg"
  wine "$dir/$exe" >"$dir/out" 2>&1 &
  pid=$!
  if id=$(wait_window "Ferrowick Config Editor - Z:"); then
    IFS=$'\t' read -r _ _ _ _ _ seen < <(window_line TMainForm .)
    [[ $seen == "Ferrowick Config Editor - $shown" ]] || fail "caption '$seen'"
    sleep 1
    press "$id" Return
    if box=$(wait_window "^$title\$"); then
      sleep 1
      # The X search ignores case; the probe's comparison does not.
      IFS=$'\t' read -r handle _ _ _ _ seen < <(window_line '#32770' "^$title\$")
      [[ $seen == "$title" ]] || fail "exception display titled '$seen'"
      texts=$(ask texts "$handle")
      grep -qxF "ファイル $shown を作成できません." <<<"$texts" || fail "exception display text: $texts"
      press "$box" Return
    else
      fail "no exception display"
    fi
    sleep 1
    press "$id" alt+F4
  else
    fail "no window: $(cat "$dir/out")"
  fi
  wait_exit "$pid" || fail "exit code $?"
  chmod 644 "$cfg"
  expect_file "configuration file unchanged" "$cfg" "[player]\r\nname=Old\r\n"
}

fresh exception-display
write_state 30 40 "$wincfg"
expect_exception_display ferrowick-config.exe ferrowick-config "$wincfg"

# --- The same under a mixed-case program name, the file in a folder with a
# Japanese name: the title and the message spell both as they are -----------
fresh exception-display-japanese-folder
mkdir "$dir/ゲーム"
cfg="$dir/ゲーム/config.cfg"
wincfg="Z:${cfg//\//\\}"
cp "$editor" "$dir/CfgEdit.exe"
state="$dir/CfgEdit.ini"
# The state file holds the path in the ANSI code page.
ansicfg=$(printf '%s' "$wincfg" | iconv -f UTF-8 -t CP932)
write_state 30 40 "$ansicfg"
expect_exception_display CfgEdit.exe Cfgedit "$wincfg"
expect_file "state file of the mixed-case name" "$state" \
  "[MainForm]\r\nLeft=30\r\nTop=40\r\n\r\n[Settings]\r\nFilename=${ansicfg//\\/\\\\}\r\n\r\n"

# --- No file chosen: the open dialog first, then the write button's message ----
fresh no-file
wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if dialog=$(wait_window "^(開く|Open)$"); then
  sleep 1
  press "$dialog" Escape
  if id=$(wait_window "^Ferrowick Config Editor$"); then
    sleep 1
    press "$id" Return
    if box=$(wait_window "^エラー$"); then
      sleep 1
      press "$box" Return
    else
      fail "no message dialog"
    fi
    sleep 1
    press "$id" alt+F4
  else
    fail "no window after the cancelled open dialog"
  fi
else
  fail "no open dialog: $(cat "$dir/out")"
fi
wait_exit "$pid" || fail "exit code $?"
expect_file "state file with no file chosen" "$state" "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"

finish
