#!/usr/bin/env bash
# End-to-end tests under Wine of what the window does with the keyboard and the
# pointer: the Tab order and the description line. The probe reads the screen
# by the design's component names; xdotool plays the user.
# Arguments: the editor's .exe, the probe's .exe.
set -uo pipefail
editor=$1
probe=$2
source "$(dirname "$0")/common.sh"

# Starts the editor on a configuration file with the radio groups on items
# other than their first, so that Tab must find the checked one; sets pid and id.
start_editor() {
  fresh "$1"
  printf '[environment]\r\nraderpos=2\r\nballtype=1\r\n[player]\r\nname=Old\r\n' >"$cfg"
  write_state 60 70 "$wincfg"
  wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
  pid=$!
  id=$(wait_window "Ferrowick Config Editor - Z:") || {
    fail "no window: $(cat "$dir/out")"
    return 1
  }
}

stop_editor() {
  press "$id" alt+F4
  wait_exit "$pid" || fail "exit code $?"
}

# --- Tab and Shift+Tab walk the design's Tab order; the description line stays --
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
  read -r _ _ player_right _ < <(ask rect PlayerGroupBox)
  read -r env_left env_top _ _ < <(ask rect EnvGroupBox)
  read -r client_left _ _ client_bottom < <(ask client)
  while IFS='|' read -r where component expected; do
    case $where in
      background) target="$(((player_right + env_left) / 2)) $((env_top + 10))" ;;
      outside) target="$((client_left + 10)) $((client_bottom + 100))" ;;
      *) target=$(point "$where" $component) ;;
    esac
    # From a place whose description differs, so that each case sees a change.
    if [[ -z $expected ]]; then
      xdotool mousemove $(point centre nameEdit)
      await "プレイヤーの名前(全角12/半角24文字まで)" text HintLabel || fail "hint over nameEdit: '$answer'"
    else
      xdotool mousemove $(((player_right + env_left) / 2)) $((env_top + 10))
      await "" text HintLabel || fail "hint over the window background: '$answer'"
    fi
    xdotool mousemove $target
    await "$expected" text HintLabel || fail "pointer $where $component: '$answer', expected '$expected'"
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

finish
