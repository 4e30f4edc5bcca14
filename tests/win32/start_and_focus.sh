#!/usr/bin/env bash
# End-to-end tests under Wine of how the editor comes up and where the focus
# goes: the show state the starting program asks for (a minimized start waits
# for the user's restore), the layout on a screen with more pixels per inch,
# and the focus after the message dialog. The probe reads the screen.
# Arguments: the editor's .exe, the probe's .exe, the exact-command-line launcher's .exe.
set -uo pipefail
editor=$1
probe=$2
launcher=$3
source "$(dirname "$0")/common.sh"

readonly open_dialog_title="^(開く|Open)$"
readonly base_caption="Ferrowick Config Editor"
readonly name_hint="プレイヤーの名前(全角12/半角24文字まで)"

# Starts the editor of the fresh folder through the launcher, asking for the
# show state given (a SW_ number) in the start-up information; sets pid.
start_shown() {
  printf '"Z:%s"' "${dir//\//\\}\\ferrowick-config.exe" >"$dir/line"
  wine "$launcher" "Z:${dir//\//\\}\\line" "$1" >"$dir/out" 2>&1 &
  pid=$!
}

# The fields of a window line: handle, class, rectangle, owner, enabled, title.
split_line() {
  IFS=$'\t' read -r w_handle w_class w_rect w_owner w_enabled w_title <<<"$1"
}

stop_editor() {
  press "$1" alt+F4
  wait_exit "$pid" || fail "exit code $?"
}

# --- A minimized start: only the taskbar entry until the user restores it ------
# With no file remembered the open dialog comes up on the restore; with one,
# the file is loaded then.
for remembered in none file; do
  fresh "minimized-$remembered"
  if [[ $remembered == file ]]; then
    printf '[player]\r\nname=Taro\r\n' >"$cfg"
    write_state 60 70 "$wincfg"
  fi
  start_shown 7 # SW_SHOWMINNOACTIVE
  if ! await minimized state application 2>/dev/null; then
    fail "the application window is '$answer', expected minimized: $(cat "$dir/out")"
    kill "$pid"
    continue
  fi
  # Time enough for a window or dialog shown too early to appear.
  sleep 2
  [[ $(ask state application) == minimized ]] || fail "the application window is $(ask state application)"
  [[ $(ask state main) == hidden ]] || fail "the main window is $(ask state main) before the restore"
  [[ -z $(ask windows | awk -F'\t' '$2 != "TApplication"') ]] ||
    fail "windows shown before the restore: $(ask windows)"
  [[ $(ask text nameEdit) == Player ]] || fail "name before the restore: '$(ask text nameEdit)'"

  ask restore || fail "the application cannot be restored"
  if [[ $remembered == none ]]; then
    if dialog=$(wait_window "$open_dialog_title"); then
      [[ $(ask state main) == hidden ]] || fail "the main window is $(ask state main) under the open dialog"
      press "$dialog" Escape
    else
      fail "no open dialog after the restore"
    fi
    caption=$base_caption
    name=Player
  else
    caption="$base_caption - $wincfg"
    name=Taro
  fi
  if id=$(wait_window "^$base_caption"); then
    await normal state main || fail "the main window is '$answer' after the restore"
    split_line "$(window_line TMainForm .)"
    [[ $w_title == "$caption" ]] || fail "caption '$w_title', expected '$caption'"
    [[ $(ask text nameEdit) == "$name" ]] || fail "name after the restore: '$(ask text nameEdit)', expected $name"
    [[ $(ask state application) != minimized ]] || fail "the application stays minimized"
    # Where the state file put it (or the default place), and written back so at exit.
    read -r left top _ <<<"$w_rect"
    [[ $remembered == file ]] && place="60 70" || place="100 100"
    [[ "$left $top" == "$place" ]] || fail "the main window at $left $top, expected $place"
    stop_editor "$id"
    grep -q $'^Left='"${place% *}"$'\r$' "$state" && grep -q $'^Top='"${place#* }"$'\r$' "$state" ||
      fail "state file at exit: $(od -c "$state" | head -5)"
  else
    fail "no main window after the restore: $(cat "$dir/out")"
    kill "$pid"
  fi
done

# --- Other show states show the window at once, with the file loaded ----------
while read -r show expected; do
  fresh "shown-$show"
  printf '[player]\r\nname=Taro\r\n' >"$cfg"
  write_state 60 70 "$wincfg"
  start_shown "$show"
  if id=$(wait_window "^$base_caption - Z:"); then
    await "$expected" state main || fail "show state $show: the main window is '$answer', expected $expected"
    [[ $(ask text nameEdit) == Taro ]] || fail "show state $show: name '$(ask text nameEdit)'"
    stop_editor "$id"
  else
    fail "show state $show: no window: $(cat "$dir/out")"
    kill "$pid"
  fi
done <<'CASES'
1 normal
3 maximized
CASES

# --- Enter on a track bar with no file: after the message dialog the focus is
# back on the track bar ---------------------------------------------------------
fresh focus-after-message
wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if dialog=$(wait_window "$open_dialog_title"); then
  press "$dialog" Escape
  if id=$(wait_window "^$base_caption$"); then
    await nameEdit focus || fail "focus after the open dialog on '$answer'"
    for _ in $(seq 1 40); do
      [[ $answer == volume_masterTrackBar ]] && break
      press "$id" Tab
      sleep 0.1
      answer=$(ask focus)
    done
    if [[ $answer == volume_masterTrackBar ]]; then
      press "$id" Return
      if box=$(wait_window "^エラー$"); then
        sleep 0.5
        press "$box" Return
        wait_gone "^エラー$" || fail "the message dialog stays"
        await volume_masterTrackBar focus || fail "focus after the message dialog on '$answer'"
      else
        fail "no message dialog"
      fi
    else
      fail "Tab never reached volume_masterTrackBar: focus on '$answer'"
    fi
    stop_editor "$id"
  else
    fail "no window after the cancelled open dialog"
    kill "$pid"
  fi
else
  fail "no open dialog: $(cat "$dir/out")"
  kill "$pid"
fi

# --- 120 pixels per inch: the layout grows with the text height (15 / 12) -------
# In a prefix of its own, so that no other test sees the setting.
fresh scaled
printf '[player]\r\nname=Taro\r\n' >"$cfg"
write_state 60 70 "$wincfg"
shared_prefix=$WINEPREFIX
export WINEPREFIX="$work/prefix-120"
trap 'WINEPREFIX="$work/prefix-120" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
  /t REG_DWORD /d 120 /f >/dev/null 2>&1
# A new server reads the setting afresh.
wineserver -k
wineserver -w
wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if id=$(wait_window "^$base_caption - Z:"); then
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
  await "" text HintLabel || fail "hint on the window background: '$answer'"
  xdotool mousemove $((c_left + 220)) $((c_top + 50))
  await "$name_hint" text HintLabel || fail "hint in the scaled name field: '$answer'"
  stop_editor "$id"
else
  fail "no window at 120 pixels per inch: $(cat "$dir/out")"
  kill "$pid"
fi
wineserver -k 2>/dev/null
export WINEPREFIX=$shared_prefix

finish
