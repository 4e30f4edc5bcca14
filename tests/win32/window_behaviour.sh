#!/usr/bin/env bash
# End-to-end tests under Wine of what the window does with the keyboard and the
# pointer: the Tab order, the description line, the Enter key, the open dialog
# and the message dialog. The probe reads the screen by the design's component
# names; xdotool plays the user.
# Arguments: the editor's .exe, the probe's .exe.
set -uo pipefail
editor=$1
probe=$2
source "$(dirname "$0")/common.sh"

readonly name_hint="プレイヤーの名前(全角12/半角24文字まで)"
readonly open_dialog_title="^(開く|Open)$"

# Starts the editor; with a configuration file named, one whose radio groups
# are on items other than their first, so that Tab must find the checked one.
# Sets pid, id (when the main window shows) and background, a point of the
# window's background between two group boxes.
start_editor() {
  fresh "$1"
  if [[ ${2-} != no-file ]]; then
    printf '[environment]\r\nraderpos=2\r\nballtype=1\r\n[player]\r\nname=Old\r\n' >"$cfg"
    write_state 60 70 "$wincfg"
  fi
  wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
  pid=$!
  if [[ ${2-} != no-file ]]; then
    id=$(wait_window "Ferrowick Config Editor - Z:") || {
      fail "no window: $(cat "$dir/out")"
      return 1
    }
  fi
}

find_background() {
  local player_right env_left env_top
  read -r _ _ player_right _ < <(ask rect PlayerGroupBox)
  read -r env_left env_top _ _ < <(ask rect EnvGroupBox)
  background="$(((player_right + env_left) / 2)) $((env_top + 10))"
}

stop_editor() {
  press "$id" alt+F4
  wait_exit "$pid" || fail "exit code $?"
}

# Moves the pointer to the point "x y" and expects the description line there;
# first to a place where the line differs, so that each case sees a change.
expect_hint() {
  local target=$1 expected=$2 what=$3
  if [[ -z $expected ]]; then
    xdotool mousemove $(point centre nameEdit)
    await "$name_hint" text HintLabel || fail "hint over nameEdit: '$answer'"
  else
    xdotool mousemove $background
    await "" text HintLabel || fail "hint over the window background: '$answer'"
  fi
  xdotool mousemove $target
  await "$expected" text HintLabel || fail "pointer $what: '$answer', expected '$expected'"
}

# The fields of a window line: handle, class, rectangle, owner, enabled, title.
split_line() {
  IFS=$'\t' read -r w_handle w_class w_rect w_owner w_enabled w_title <<<"$1"
}

# The open dialog now showing: placed horizontally centred on the monitor with
# a third of the free height above it, owned by a hidden window of the program
# titled with the application title (not by the main window), every window of
# the program disabled meanwhile. Sets dialog (its X id).
check_open_dialog() {
  local left top right bottom m_left m_top m_right m_bottom x y main
  dialog=$(wait_window "$open_dialog_title") || {
    fail "no open dialog"
    return 1
  }
  split_line "$(window_line '#32770' "$open_dialog_title")"
  read -r left top right bottom <<<"$w_rect"
  read -r m_left m_top m_right m_bottom < <(ask monitor)
  x=$((m_left + (m_right - m_left - (right - left)) / 2))
  y=$((m_top + (m_bottom - m_top - (bottom - top)) / 3))
  ((left - x <= 1 && x - left <= 1 && top - y <= 1 && y - top <= 1)) ||
    fail "open dialog at $left,$top (size $((right - left))x$((bottom - top))), expected $x,$y on $m_left $m_top $m_right $m_bottom"
  main=$(ask windows | awk -F'\t' '$2 == "TMainForm" { print $1 }')
  local owner_line
  owner_line=$(ask window "$w_owner") || fail "the open dialog's owner $w_owner is no window of the program"
  split_line "$owner_line"
  [[ $w_handle != "${main:-none}" && $w_class != TMainForm ]] || fail "the open dialog is owned by the main window"
  [[ $w_title == ferrowick-config ]] || fail "the open dialog's owner is titled '$w_title'"
  if [[ -n $main ]]; then
    split_line "$(ask window "$main")"
    [[ $w_enabled == disabled ]] || fail "the main window is $w_enabled while the open dialog is open"
  fi
}

# --- Tab and Shift+Tab walk the design's Tab order; the description line stays;
# the default-button frame is on the focused button, else on the write button --
if start_editor tab-order; then
  mapfile -t order < <(ask tab-order)
  [[ ${order[*]} == *"raderposRadioGroup[1]"*"balltypeRadioGroup[1]"* ]] ||
    fail "the checked radio items are not those of the file: ${order[*]}"
  await "${order[0]}" focus || fail "focus at start: $answer, expected ${order[0]}"
  # The pointer rests on a control with a hint of its own: the description
  # line shows that hint whichever control has the focus.
  xdotool mousemove $(point centre SaveConfigFileButton)
  pointed="設定した内容をconfig.cfgに書き込む"
  await "$pointed" text HintLabel || fail "hint under the pointer: '$answer'"
  # One full cycle forward and one back, each ending where it began.
  steps=()
  for ((i = 1; i <= ${#order[@]}; i++)); do steps+=("Tab ${order[i % ${#order[@]}]}"); done
  for ((i = ${#order[@]} - 1; i >= 0; i--)); do steps+=("shift+Tab ${order[i]}"); done
  echo "Tab order: ${#order[@]} stops, ${#steps[@]} key presses"
  for step in "${steps[@]}"; do
    read -r key expected <<<"$step"
    press "$id" "$key"
    if ! await "$expected" focus; then
      fail "$key: focus on '$answer', expected $expected"
      break
    fi
    hint=$(ask text HintLabel)
    [[ $hint == "$pointed" ]] || fail "$key to $expected changed the description line to '$hint'"
    framed=$([[ $expected == SetConfigFileNameButton ]] && echo "$expected" || echo SaveConfigFileButton)
    await "$framed" default-button || fail "focus on $expected: the default-button frame on '$answer'"
  done
  sleep 0.5
  hint=$(ask text HintLabel)
  [[ $hint == "$pointed" ]] || fail "after the Tab walk the description line is '$hint'"
  stop_editor
fi

# --- The description line follows the pointer ---------------------------------
# Each line: where the pointer goes (centre, upper/lower half, frame: just inside
# the left edge; or "background" between two group boxes, "outside" below the
# window), the component and radio item, the description line expected there.
if start_editor hint-tracking; then
  find_background
  read -r client_left _ _ client_bottom < <(ask client)
  while IFS='|' read -r where component expected; do
    case $where in
      background) target=$background ;;
      outside) target="$((client_left + 10)) $((client_bottom + 100))" ;;
      *) target=$(point "$where" $component) ;;
    esac
    expect_hint "$target" "$expected" "$where $component"
  done <<'CASES'
centre|nameEdit|プレイヤーの名前(全角12/半角24文字まで)
centre|mousesensitivityEdit|マウス操作の感度
upper|mousesensitivityUpDown|100
lower|mousesensitivityUpDown|100
centre|eyeheightUpDown|視点の高さ
centre|raderposRadioGroup 3|レーダーを表示する画面上の位置
centre|raderposRadioGroup 0|レーダーを表示する画面上の位置
frame|raderposRadioGroup|レーダーを表示する画面上の位置
centre|balltypeRadioGroup 1|ボールの種類(カラーリングの違いのみ)
centre|volume_masterTrackBar|マスターボリューム
centre|SetConfigFileNameButton|config.cfgの場所を指定する
centre|nameLabel|
centre|volume_masterLabel|
frame|PlayerGroupBox|
frame|InfoGroupBox|
frame|HintGroupBox|
background||
outside||
CASES
  stop_editor
fi

# --- Only Enter without Shift, Ctrl or Alt presses the active button; Esc none --
# After each key a Tab: once the focus is seen to have moved on, the key
# before it has been handled too.
if start_editor enter-keys; then
  cp "$cfg" "$dir/old"
  # The focused control, the key that moves the focus on, and where it goes;
  # each row's control is one Shift+Tab before the previous one.
  first=1
  while read -r focused next moved; do
    back=$([[ $next == Tab ]] && echo shift+Tab || echo Tab)
    ((first)) || press "$id" shift+Tab
    first=0
    await "$focused" focus || fail "focus on '$answer', expected $focused"
    for key in shift+Return ctrl+Return alt+Return Escape; do
      press "$id" "$key" "$next"
      await "$moved" focus || fail "$key on $focused: focus on '$answer', expected $moved"
      [[ -z $(window_line "" "$open_dialog_title") ]] || {
        fail "$key on $focused opened the open dialog"
        press "$(wait_window "$open_dialog_title")" Escape
      }
      press "$id" "$back"
    done
    cmp -s "$cfg" "$dir/old" || fail "a modified Enter or Esc on $focused wrote the file"
  done <<'CASES'
nameEdit Tab mousesensitivityEdit
SaveConfigFileButton shift+Tab SetConfigFileNameButton
SetConfigFileNameButton Tab SaveConfigFileButton
CASES
  # Plain Enter on the open button opens the open dialog; closed, the focus
  # comes back to the button.
  await SetConfigFileNameButton focus || fail "focus on '$answer', expected SetConfigFileNameButton"
  press "$id" Return
  if check_open_dialog; then
    press "$dialog" Escape
    wait_gone "$open_dialog_title" || fail "the open dialog stays"
    await SetConfigFileNameButton focus || fail "focus after the open dialog on '$answer'"
    split_line "$(window_line TMainForm .)"
    [[ $w_enabled == enabled ]] || fail "the main window is $w_enabled after the open dialog"
  fi
  cmp -s "$cfg" "$dir/old" || fail "the open dialog changed the file"
  # Plain Enter in the name field writes the file.
  press "$id" Tab Tab
  await nameEdit focus || fail "focus on '$answer', expected nameEdit"
  press "$id" Return
  for _ in $(seq 1 100); do grep -q lights "$cfg" && break; sleep 0.1; done
  grep -q $'^name = Old\r$' "$cfg" || fail "Enter in the name field did not write the file: $(od -c "$cfg" | head -5)"
  stop_editor
fi

# --- No file: the open dialog at start, then the message dialog, during which
# the description line still follows the pointer over the disabled window ----
start_editor message-dialog no-file
if check_open_dialog; then
  press "$dialog" Escape
  if id=$(wait_window "^Ferrowick Config Editor$"); then
    find_background
    await nameEdit focus || fail "focus after the open dialog on '$answer'"
    press "$id" Return
    if box=$(wait_window "^エラー$"); then
      split_line "$(window_line "" "^エラー$")"
      box_rect=$w_rect
      texts=$(ask texts "$w_handle")
      grep -qxF ".cfgファイル無指定" <<<"$texts" || fail "message dialog text: $texts"
      grep -qxF "OK" <<<"$texts" || fail "message dialog button: $texts"
      split_line "$(window_line TMainForm .)"
      [[ $w_enabled == disabled ]] || fail "the main window is $w_enabled under the message dialog"
      # Modal to the whole program: the taskbar entry cannot close it underneath.
      split_line "$(window_line TApplication "")"
      [[ $w_enabled == disabled ]] || fail "the application window is '$w_enabled' under the message dialog"
      read -r left top right bottom <<<"$box_rect"
      expect_hint "$(point centre nameEdit)" "$name_hint" "nameEdit under the message dialog"
      expect_hint "$(point centre SaveConfigFileButton)" "設定した内容をconfig.cfgに書き込む" \
        "SaveConfigFileButton under the message dialog"
      expect_hint "$(point centre nameLabel)" "" "nameLabel under the message dialog"
      expect_hint "$(((left + right) / 2)) $(((top + bottom) / 2))" "" "the message dialog"
      press "$box" Return
      wait_gone "^エラー$" || fail "the message dialog stays"
      split_line "$(window_line TMainForm .)"
      [[ $w_enabled == enabled ]] || fail "the main window is $w_enabled after the message dialog"
      split_line "$(window_line TApplication "")"
      [[ $w_enabled == enabled ]] || fail "the application window is '$w_enabled' after the message dialog"
    else
      fail "no message dialog"
    fi
    stop_editor
  else
    fail "no window after the cancelled open dialog"
  fi
else
  kill "$pid"
fi

finish
