#!/usr/bin/env bash
# End-to-end tests under Wine of what the window does with the keyboard and the
# pointer: the Tab order, the description line, the Enter key, the open dialog
# and the message dialog. The probe reads the screen by the design's component
# names; xdotool plays the user.
# Usage: window_behaviour.sh --list | window_behaviour.sh EDITOR PROBE [CASE...]
# with the editor's .exe and the probe's .exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}

readonly name_hint="プレイヤーの名前(全角12/半角24文字まで)"
readonly open_dialog_title="^(開く|Open)$"

# Starts the editor; with a configuration file named, one whose radio groups
# are on items other than their first, so that Tab must find the checked one.
# Sets pid, id (when the main window shows) and background, a point of the
# window's background between two group boxes.
start_editor() {
  fresh
  if [[ ${1-} == no-file ]]; then
    start "$dir/out" "$dir/ferrowick-config.exe"
    return
  fi
  # With "nothing-selected", both radio groups start with no item selected,
  # as a number below 0 in the file leaves them.
  local radar=2 ball=1
  [[ ${1-} == nothing-selected ]] && radar=-1 ball=-1
  printf '[environment]\r\nraderpos=%s\r\nballtype=%s\r\n[player]\r\nname=Old\r\n' "$radar" "$ball" >"$cfg"
  write_state 60 70 "$wincfg"
  launch "Ferrowick Config Editor - Z:"
}

find_background() {
  local player_right env_left env_top
  read -r _ _ player_right _ < <(ask rect PlayerGroupBox)
  read -r env_left env_top _ _ < <(ask rect EnvGroupBox)
  background="$(((player_right + env_left) / 2)) $((env_top + 10))"
}

# Moves the pointer to the point "x y" and expects the description line there;
# first to a place where the line differs, so that each case sees a change.
expect_hint() {
  local target=$1 expected=$2 what=$3
  if [[ -z $expected ]]; then
    xdotool mousemove $(point centre nameEdit)
    await "the hint over nameEdit" answers "$name_hint" text HintLabel
  else
    xdotool mousemove $background
    await "no hint over the window background" answers "" text HintLabel
  fi
  xdotool mousemove $target
  await "the hint '$expected' with the pointer $what" answers "$expected" text HintLabel
}

# The open dialog now showing: placed horizontally centred on the monitor with
# a third of the free height above it, owned by a hidden window of the program
# titled with the application title (not by the main window), every window of
# the program disabled meanwhile. Sets dialog (its X id).
check_open_dialog() {
  local left top right bottom m_left m_top m_right m_bottom x y main
  await_window "$open_dialog_title" || return
  dialog=$window
  await "the open dialog active" focused_on "$window" "$open_dialog_title" || return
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
# With nothing selected in a radio group, Tab passes the group by.
tab_order() {
  local order pointed steps i step key expected hint framed
  start_editor "${1-}" || return
  mapfile -t order < <(ask tab-order)
  if [[ ${1-} == nothing-selected ]]; then
    [[ ${order[*]} != *RadioGroup* ]] || fail "a radio group with nothing selected is a Tab stop: ${order[*]}"
  else
    [[ ${order[*]} == *"raderposRadioGroup[1]"*"balltypeRadioGroup[1]"* ]] ||
      fail "the checked radio items are not those of the file: ${order[*]}"
  fi
  await "the focus at start on ${order[0]}" answers "${order[0]}" focus
  # The pointer rests on a control with a hint of its own: the description
  # line shows that hint whichever control has the focus.
  xdotool mousemove $(point centre SaveConfigFileButton)
  pointed="設定した内容をconfig.cfgに書き込む"
  await "the hint under the pointer" answers "$pointed" text HintLabel
  # One full cycle forward and one back, each ending where it began.
  steps=()
  for ((i = 1; i <= ${#order[@]}; i++)); do steps+=("Tab ${order[i % ${#order[@]}]}"); done
  for ((i = ${#order[@]} - 1; i >= 0; i--)); do steps+=("shift+Tab ${order[i]}"); done
  echo "Tab order: ${#order[@]} stops, ${#steps[@]} key presses"
  for step in "${steps[@]}"; do
    read -r key expected <<<"$step"
    press "$id" "$key"
    await "the focus on $expected after $key" answers "$expected" focus || break
    hint=$(ask text HintLabel)
    [[ $hint == "$pointed" ]] || fail "$key to $expected changed the description line to '$hint'"
    framed=$([[ $expected == SetConfigFileNameButton ]] && echo "$expected" || echo SaveConfigFileButton)
    await "the default-button frame on $framed with the focus on $expected" answers "$framed" default-button
  done
  # A change of the line that should not come has nothing to wait on: give
  # one a moment to show before the last look.
  sleep 0.5
  hint=$(ask text HintLabel)
  [[ $hint == "$pointed" ]] || fail "after the Tab walk the description line is '$hint'"
  close_editor
}
add_case tab-order tab_order
add_case tab-order-nothing-selected tab_order nothing-selected

# --- A spinner's edit that shows no number in range (emptied on the way to
# another number, say) saves the position it held before ------------------------
spinner_text() {
  local text expected
  fresh
  printf '[environment]\r\neyeheight=250.000000\r\n[player]\r\nname=Old\r\n' >"$cfg"
  write_state 60 70 "$wincfg"
  launch "Ferrowick Config Editor - Z:" || return
  while IFS='|' read -r text expected; do
    ask insert set-text eyeheightEdit "$text" || fail "cannot set '$text'"
    # A value no row saves: only the save can bring the expected line.
    printf '[environment]\r\neyeheight=7\r\n' >"$cfg"
    xdotool mousemove $(point centre SaveConfigFileButton) click 1
    await "eye height $expected saved for '$text'" holds "$cfg" "^eyeheight = $expected\.000000"$'\r$' || break
  done <<CASES
|250
abc|250
1001|250
1,000|1000
|1000
-1|1000
0|0
CASES
  close_editor
}
add_case spinner-text spinner_text

# --- The description line follows the pointer ---------------------------------
# Each line: where the pointer goes (centre, upper/lower half, frame: just inside
# the left edge; or "background" between two group boxes, "outside" below the
# window), the component and radio item, the description line expected there.
hint_tracking() {
  local client_left client_bottom where component expected target
  start_editor || return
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
  close_editor
}
add_case hint-tracking hint_tracking

# --- Only Enter without Shift, Ctrl or Alt presses the active button; Esc none --
# After each key a Tab: once the focus is seen to have moved on, the key
# before it has been handled too.
enter_keys() {
  local first focused next moved back key
  start_editor || return
  cp "$cfg" "$dir/old"
  # The focused control, the key that moves the focus on, and where it goes;
  # each row's control is one Shift+Tab before the previous one.
  first=1
  while read -r focused next moved; do
    back=$([[ $next == Tab ]] && echo shift+Tab || echo Tab)
    ((first)) || press "$id" shift+Tab
    first=0
    await "the focus on $focused" answers "$focused" focus
    for key in shift+Return ctrl+Return alt+Return Escape; do
      press "$id" "$key" "$next"
      await "the focus on $moved after $key on $focused" answers "$moved" focus
      [[ -z $(window_line "" "$open_dialog_title") ]] || {
        fail "$key on $focused opened the open dialog"
        await_window "$open_dialog_title" && press "$window" Escape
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
  await "the focus on SetConfigFileNameButton" answers SetConfigFileNameButton focus
  press "$id" Return
  if check_open_dialog; then
    press "$dialog" Escape
    await "the open dialog closed" gone "#32770" "$open_dialog_title"
    await "the focus back on SetConfigFileNameButton" answers SetConfigFileNameButton focus
    split_line "$(window_line TMainForm .)"
    [[ $w_enabled == enabled ]] || fail "the main window is $w_enabled after the open dialog"
  fi
  cmp -s "$cfg" "$dir/old" || fail "the open dialog changed the file"
  # Plain Enter in the name field writes the file.
  press "$id" Tab Tab
  await "the focus on nameEdit" answers nameEdit focus
  press "$id" Return
  await "the name written" holds "$cfg" $'^name = Old\r$'
  close_editor
}
add_case enter-keys enter_keys

# --- No file: the open dialog at start, then the message dialog, during which
# the description line still follows the pointer over the disabled window ----
message_dialog() {
  local box box_rect texts left top right bottom s_left s_top s_right s_bottom
  start_editor no-file
  check_open_dialog || return
  press "$dialog" Escape
  await_window "^Ferrowick Config Editor$" || return
  id=$window
  find_background
  await "the focus after the open dialog on nameEdit" answers nameEdit focus
  press "$id" Return
  await_window "^エラー$" || return
  box=$window
  await "the message dialog active" focused_on "$window" "^エラー$"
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
  read -r s_left s_top s_right s_bottom < <(ask monitor)
  # Centred on the screen (to the pixel that an odd difference leaves).
  ((left + right - s_left - s_right <= 1 && s_left + s_right - left - right <= 1)) ||
    fail "message dialog at $box_rect, not centred across the screen $s_left $s_top $s_right $s_bottom"
  ((top + bottom - s_top - s_bottom <= 1 && s_top + s_bottom - top - bottom <= 1)) ||
    fail "message dialog at $box_rect, not centred down the screen $s_left $s_top $s_right $s_bottom"
  expect_hint "$(point centre nameEdit)" "$name_hint" "nameEdit under the message dialog"
  expect_hint "$(point centre SaveConfigFileButton)" "設定した内容をconfig.cfgに書き込む" \
    "SaveConfigFileButton under the message dialog"
  expect_hint "$(point centre nameLabel)" "" "nameLabel under the message dialog"
  expect_hint "$(((left + right) / 2)) $(((top + bottom) / 2))" "" "the message dialog"
  press "$box" Return
  await "the message dialog closed" gone "#32770" "^エラー$"
  split_line "$(window_line TMainForm .)"
  [[ $w_enabled == enabled ]] || fail "the main window is $w_enabled after the message dialog"
  split_line "$(window_line TApplication "")"
  [[ $w_enabled == enabled ]] || fail "the application window is '$w_enabled' after the message dialog"
  close_editor
}
add_case message-dialog message_dialog

# --- A request to close that another program sends while the message dialog
# is up closes the dialog and ends the editor as a close does: the state file
# is written and the exit code is 0.
close_under_message() {
  fresh
  start_without_file || return
  press "$id" Return
  await_window "^エラー$" || return
  ask close || fail "the probe could not ask the main window to close"
  wait_exit "$pid" || fail "exit code $?: $(head -c 500 "$dir/out")"
  holds "$state" '^\[MainForm\]' || fail "no state file at the end: $(od -c "$state" 2>&1 | head -5)"
}
add_case close-under-message close_under_message

run_cases "${@:3}"
