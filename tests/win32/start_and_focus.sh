#!/usr/bin/env bash
# End-to-end tests under Wine of how the editor comes up and where the focus
# goes: the show state the starting program asks for (a minimized start waits
# for the user's restore), the layout on a screen with more pixels per inch,
# and the focus after the message dialog. The probe reads the screen.
# Usage: start_and_focus.sh --list | start_and_focus.sh EDITOR PROBE LAUNCHER [CASE...]
# with the editor's .exe, the probe's .exe, the exact-command-line launcher's .exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}
launcher=${3-}

readonly open_dialog_title="^(開く|Open)$"
readonly base_caption="Ferrowick Config Editor"
readonly name_hint="プレイヤーの名前(全角12/半角24文字まで)"

# Starts the editor of the case's folder through the launcher, asking for the
# show state given (a SW_ number) in the start-up information; sets pid.
start_shown() {
  printf '"Z:%s"' "${dir//\//\\}\\ferrowick-config.exe" >"$dir/line"
  start "$dir/out" "$launcher" "Z:${dir//\//\\}\\line" "$1"
}

# --- A minimized start: only the taskbar entry until the user restores it ------
# With no file remembered the open dialog comes up on the restore; with one,
# the file is loaded then.
minimized() {
  local remembered=$1 caption name left top place
  fresh
  if [[ $remembered == file ]]; then
    printf '[player]\r\nname=Taro\r\n' >"$cfg"
    write_state 60 70 "$wincfg"
  fi
  start_shown 7 # SW_SHOWMINNOACTIVE
  await "the application window minimized" answers minimized state application || return
  # A window or dialog shown too early gives no sign before it shows: time
  # enough for one to appear.
  sleep 2
  [[ $(ask state application) == minimized ]] || fail "the application window is $(ask state application)"
  [[ $(ask state main) == hidden ]] || fail "the main window is $(ask state main) before the restore"
  [[ -z $(ask windows | awk -F'\t' '$2 != "TApplication"') ]] ||
    fail "windows shown before the restore: $(ask windows)"
  [[ $(ask text nameEdit) == Player ]] || fail "name before the restore: '$(ask text nameEdit)'"

  ask restore || fail "the application cannot be restored"
  if [[ $remembered == none ]]; then
    await_window "$open_dialog_title" || return
    [[ $(ask state main) == hidden ]] || fail "the main window is $(ask state main) under the open dialog"
    await "the open dialog active" focused_on "$window" "$open_dialog_title" || return
    press "$window" Escape
    caption=$base_caption
    name=Player
  else
    caption="$base_caption - $wincfg"
    name=Taro
  fi
  await_window "^$base_caption" || return
  id=$window
  await "the main window shown normally after the restore" answers normal state main
  split_line "$(window_line TMainForm .)"
  [[ $w_title == "$caption" ]] || fail "caption '$w_title', expected '$caption'"
  [[ $(ask text nameEdit) == "$name" ]] || fail "name after the restore: '$(ask text nameEdit)', expected $name"
  [[ $(ask state application) != minimized ]] || fail "the application stays minimized"
  # Where the state file put it (or the default place), and written back so at exit.
  read -r left top _ <<<"$w_rect"
  [[ $remembered == file ]] && place="60 70" || place="100 100"
  [[ "$left $top" == "$place" ]] || fail "the main window at $left $top, expected $place"
  close_editor
  grep -q $'^Left='"${place% *}"$'\r$' "$state" && grep -q $'^Top='"${place#* }"$'\r$' "$state" ||
    fail "state file at exit: $(od -c "$state" | head -5)"
}
add_case minimized-without-file minimized none
add_case minimized-with-file minimized file

# --- Other show states show the window at once, with the file loaded ----------
shown_as() {
  local show=$1 expected=$2
  fresh
  printf '[player]\r\nname=Taro\r\n' >"$cfg"
  write_state 60 70 "$wincfg"
  start_shown "$show"
  await_window "^$base_caption - Z:" || return
  id=$window
  await "the main window $expected for show state $show" answers "$expected" state main
  [[ $(ask text nameEdit) == Taro ]] || fail "show state $show: name '$(ask text nameEdit)'"
  close_editor
}
add_case shown-normal shown_as 1 normal
add_case shown-maximized shown_as 3 maximized

# --- Enter on a track bar with no file: after the message dialog the focus is
# back on the track bar ---------------------------------------------------------
focus_after_message() {
  local before
  fresh
  start_without_file || return
  for _ in $(seq 1 40); do
    [[ $answer == volume_masterTrackBar ]] && break
    before=$answer
    press "$id" Tab
    await "the focus to move on from $before" moved_on "$before" || return
  done
  [[ $answer == volume_masterTrackBar ]] || {
    fail "Tab never reached volume_masterTrackBar: focus on '$answer'"
    return
  }
  close_no_file_message || return
  await "the focus back on volume_masterTrackBar" answers volume_masterTrackBar focus
  close_editor
}
# The focus is on another control than the one given; the answer stays in `answer`.
moved_on() {
  answer=$(ask focus)
  seen="'$answer'"
  [[ -n $answer && $answer != "$1" ]]
}
add_case focus-after-message focus_after_message

# --- 120 pixels per inch: the layout grows with the text height (15 / 12) -------
# In a prefix of its own, so that no other test sees the setting.
scaled() {
  local c_left c_top c_right c_bottom size left top right bottom place
  fresh
  printf '[player]\r\nname=Taro\r\n' >"$cfg"
  write_state 60 70 "$wincfg"
  at_case_end leave_own_prefix "$WINEPREFIX"
  export WINEPREFIX="$dir/prefix-120"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d 120 /f >/dev/null 2>&1
  # A new server reads the setting afresh.
  wineserver -k
  wineserver -w
  launch "^$base_caption - Z:" || return
  read -r c_left c_top c_right c_bottom < <(ask client)
  size="$((c_right - c_left)) x $((c_bottom - c_top))"
  [[ $size == "730 x 428" ]] || fail "client area $size, expected 730 x 428"
  # nameEdit at 40,16 size 137x20 in its group box at 8,8: each length scaled on its own.
  read -r left top right bottom < <(ask rect nameEdit)
  place="$((left - c_left)) $((top - c_top)) $((right - c_left)) $((bottom - c_top))"
  [[ $place == "60 30 231 55" ]] || fail "nameEdit at $place in the client area, expected 60 30 231 55"
  # A point of the scaled name field that the unscaled layout puts in the
  # shadow check box; first a point of the bare window, for a change to see.
  xdotool mousemove $((c_left + 3)) $((c_top + 3))
  await "no hint on the window background" answers "" text HintLabel
  xdotool mousemove $((c_left + 220)) $((c_top + 50))
  await "the hint in the scaled name field" answers "$name_hint" text HintLabel
  close_editor
}
add_case scaled scaled
# Stops the server of the case's own prefix and goes back to the shared one.
leave_own_prefix() {
  wineserver -k 2>/dev/null
  export WINEPREFIX=$1
}

run_cases "${@:4}"
