# Helpers of the end-to-end scripts under Wine, sourced by each of them first.
#
# A script names its cases with `add_case NAME FUNCTION [ARGUMENTS...]` and
# ends with `run_cases [CASE...]`. Started as `SCRIPT --list` it prints the
# names of its cases, one a line, and ends (CMake registers one ctest entry
# win32.<script>.<case> for each); otherwise it runs the cases named, or all,
# each from a fresh folder and with what it started stopped afterwards, and
# ends with status 1 when a case failed and 77 when every case was skipped.
# Running needs DISPLAY, WINEPREFIX and Japanese settings
# (scripts/test-windows.sh); the scripts set `editor` (the editor's .exe) and,
# for the window questions, `probe`.

listing=0
[[ ${1-} == --list ]] && listing=1

# How long any awaited thing may take: generous, since a busy machine starts
# Wine programs slowly; a passing run never waits for it.
patience=${FERROWICK_WINE_PATIENCE:-60}

case_names=()
declare -A case_command
add_case() {
  [[ -z ${case_command[$1]+set} ]] || { echo "case $1 is defined twice" >&2; exit 2; }
  case_names+=("$1")
  case_command[$1]=$(printf '%q ' "${@:2}")
}

failures=0
fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}

# The case cannot run on this machine; the case function returns after it.
skip() {
  echo "SKIP [$case]: $*"
  skipped=1
}

# A command (and its arguments) run when the case ends, however it ends; the
# last given runs first.
at_case_end() {
  case_cleanups=("$(printf '%q ' "$@")" "${case_cleanups[@]}")
}

# --- Waiting --------------------------------------------------------------------
# Runs the command until it succeeds, every tenth of a second for up to
# `patience` seconds. On timeout the case fails naming what was awaited and
# what was last seen (when the command put it in `seen`); the status is then 1.
await() {
  local what=$1 deadline=$((SECONDS + patience))
  shift
  seen=
  until "$@"; do
    if ((SECONDS >= deadline)); then
      fail "timed out after $patience s awaiting $what${seen:+; last seen: $seen}"
      describe_scene
      return 1
    fi
    sleep 0.1
  done
}

# What a timed-out case saw: the shown windows and the programs it started.
describe_scene() {
  local sessions
  echo "  shown windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|')"
  sessions=$(IFS=,; echo "${started[*]}")
  [[ -z $sessions ]] || echo "  the case's programs: $(ps -o pid=,stat=,args= -s "$sessions" | paste -sd '|')"
}

# Conditions for await. Each sets `seen` to what it found.

# The probe answers exactly the expected text; the answer stays in `answer`.
answers() {
  local expected=$1
  shift
  answer=$(ask "$@")
  seen="'$answer'"
  [[ $answer == "$expected" ]]
}

# A shown window of the display has a title that matches; its X id goes to `window`.
shown() {
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [[ -n $window ]]
}

# No shown window of the editor's of this class (any when empty) has such a title.
gone() {
  seen=$(window_line "$1" "$2")
  [[ -z $seen ]]
}

# The editor's active window (the one keys go to) has a title that matches.
active() {
  local title
  IFS=$'\t' read -r _ _ _ _ _ title < <(ask active)
  seen="'$title'"
  [[ $title =~ $1 ]]
}

# The window given (an X id) is the editor's active one once the user put the
# focus on it, as a click would: keys pressed then reach the window.
focused_on() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  active "$2"
}

# The process has ended.
ended() {
  ! kill -0 "$1" 2>/dev/null
}

# The file holds a line that matches the extended regular expression, bytes as
# they are (the C locale: code page 932 text is no UTF-8).
holds() {
  LC_ALL=C grep -Eqa -- "$2" "$1"
}

# Awaits a shown window whose title matches; sets `window` to its X id.
await_window() {
  await "a window titled '$1'" shown "$1"
}

# --- Files ----------------------------------------------------------------------
# Compares a file with a byte string given as a printf format.
expect_file() {
  local what=$1 file=$2 format=$3
  if ! cmp -s "$file" <(printf "$format"); then
    fail "$what: $(od -c "$file" 2>&1 | head -20)"
  fi
}

# Compares a file with the bytes of another.
expect_same() {
  local what=$1 file=$2 expected=$3
  if ! cmp -s "$file" "$expected"; then
    fail "$what: $(cmp "$file" "$expected" 2>&1); $(od -c "$file" 2>&1 | head -20)"
  fi
}

# Prints the full save of the design values (the file given, which the C++
# suites compare with too) with the entries given as KEY=VALUE in place of
# theirs; fails when a key is not exactly one of its lines.
design_save() {
  local golden=$1
  shift
  LC_ALL=C awk -v edits="$(printf '%s\n' "$@")" '
    BEGIN {
      n = split(edits, pairs, "\n")
      for (i = 1; i <= n; i++) {
        if (pairs[i] == "") continue
        at = index(pairs[i], "=")
        value[substr(pairs[i], 1, at - 1)] = substr(pairs[i], at + 1)
      }
    }
    {
      at = index($0, " = ")
      key = at ? substr($0, 1, at - 1) : ""
      if (key in value) {
        print key " = " value[key] "\r"
        seen[key]++
      } else {
        print
      }
    }
    END { for (key in value) if (seen[key] != 1) { print "no single entry " key > "/dev/stderr"; exit 1 } }
  ' "$golden"
}

# A fresh folder for the case with the editor in it; sets dir, state, cfg and
# the configuration file's Windows name, wincfg.
fresh() {
  dir="$work/$case"
  mkdir -p "$dir"
  cp "$editor" "$dir/ferrowick-config.exe"
  state="$dir/ferrowick-config.ini"
  cfg="$dir/config.cfg"
  wincfg="Z:${cfg//\//\\}"
}

# The editor state file naming path at left, top.
write_state() {
  printf '[MainForm]\r\nLeft=%s\r\nTop=%s\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$1" "$2" "$3" >"$state"
}

# --- Programs -------------------------------------------------------------------
# Starts a Windows program in the background, output to the file given, in a
# session of its own so that the case's end finds every program it started in
# turn; sets pid.
start() {
  local output=$1
  shift
  setsid wine "$@" >"$output" 2>&1 &
  pid=$!
  started+=("$pid")
}

# Starts the editor (the one in fresh's folder unless another is given) with
# no file chosen and cancels the open dialog it offers first; sets id to its
# main window, the focus then in the name field.
start_without_file() {
  start "$dir/out" "${1:-$dir/ferrowick-config.exe}"
  await_window "^(開く|Open)$" || return
  await "the open dialog active" focused_on "$window" "^(開く|Open)$" || return
  press "$window" Escape
  await_window "^Ferrowick Config Editor$" || return
  id=$window
  await "the focus in the name field after the open dialog" answers nameEdit focus
}

# Enter in the main window with no file chosen, and Enter again to close the
# message dialog that answers it.
close_no_file_message() {
  press "$id" Return
  await_window "^エラー$" || return
  await "the message dialog active" focused_on "$window" "^エラー$" || return
  press "$window" Return
  await "the message dialog closed" gone "#32770" "^エラー$"
}

# Runs a Windows program to its end, as a command-line run (at most two
# minutes), its output to the file given; sets code to its exit status.
run_to_end() {
  local output=$1
  shift
  timeout 120 wine "$@" >"$output" 2>&1
  code=$?
}

# Starts the editor of the case's folder (with the arguments given after the
# pattern) and awaits its window, whose title matches the pattern; sets pid
# and id. Status 1 when no such window came.
launch() {
  start "$dir/out" "$dir/ferrowick-config.exe" "${@:2}"
  await "the editor's window titled '$1'" editor_shown "$1" || return 1
  id=$window
}

# A window whose title matches is shown; until then `seen` is what the editor printed.
editor_shown() {
  shown "$1" && return 0
  seen="its output '$(head -c 500 "$dir/out")'"
  return 1
}

# The exit status of a started program once it has ended; one that does not
# end within the patience fails the case and is killed.
wait_exit() {
  await "the end of process $1" ended "$1" || kill -KILL "$1" 2>/dev/null
  wait "$1"
}

# Keys as the user types them, into the window given: focus it first, since
# Wine takes no synthetic key events.
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "${@:2}"
}

# Closes the editor's main window as the user does and expects a clean end.
close_editor() {
  press "$id" alt+F4
  wait_exit "$pid" || fail "exit code $?: $(head -c 500 "$dir/out")"
}

# --- The probe (tests/win32/probe.cpp) ------------------------------------------
ask() {
  wine "$probe" "$@"
}

# A screen point of a component (NAME [ITEM]): its centre, the middle of its
# upper or lower half, or just inside its left edge (a group box's frame).
point() {
  local where=$1 left top right bottom
  shift
  # A probe that could not start on a busy machine answers nothing: ask again.
  for _ in 1 2 3 4 5; do
    read -r left top right bottom < <(ask rect "$@") && break
    sleep 0.2
  done
  [[ -n $bottom ]] || return 1
  case $where in
    centre) echo $(((left + right) / 2)) $(((top + bottom) / 2)) ;;
    upper) echo $(((left + right) / 2)) $((top + (bottom - top) / 4)) ;;
    lower) echo $(((left + right) / 2)) $((bottom - 1 - (bottom - top) / 4)) ;;
    frame) echo $((left + 1)) $(((top + bottom) / 2)) ;;
  esac
}

# The line of `ask windows` for the editor's first visible top-level window of
# this class (any when empty) whose title matches the extended regular
# expression: handle, class, rectangle, owner, enabled state, title (tab-separated).
window_line() {
  ask windows | awk -F'\t' -v class="$1" -v title="$2" '(class == "" || $2 == class) && $6 ~ title' | head -1
}

# The fields of a window line: handle, class, rectangle, owner, enabled, title.
split_line() {
  IFS=$'\t' read -r w_handle w_class w_rect w_owner w_enabled w_title <<<"$1"
}

# --- Running the cases ----------------------------------------------------------
# Stops what the case left running (each started program and those it started
# from the case's folders, but not Wine's desktop process, which a program
# starts when none runs and which goes on serving the next case) and runs the
# case's cleanups.
end_case() {
  local started_pid left cleanup
  for started_pid in "${started[@]}"; do
    kill -KILL "$started_pid" 2>/dev/null
    for left in $(ps -o pid=,args= -s "$started_pid" | awk -v work="$work" 'index($0, work) { print $1 }'); do
      kill -KILL "$left" 2>/dev/null
    done
    { wait "$started_pid"; } 2>/dev/null
  done
  started=()
  for cleanup in "${case_cleanups[@]}"; do eval "$cleanup"; done
  case_cleanups=()
}

run_cases() {
  if ((listing)); then
    printf '%s\n' "${case_names[@]}"
    exit 0
  fi
  : "${DISPLAY:?an X display is needed}" "${WINEPREFIX:?a Wine prefix is needed}"
  local wanted=("$@") name before ran=0 skips=0 failed=()
  ((${#wanted[@]})) || wanted=("${case_names[@]}")
  for name in "${wanted[@]}"; do
    [[ -n ${case_command[$name]+set} ]] || { echo "no case $name; there are: ${case_names[*]}" >&2; exit 2; }
  done
  work=$(mktemp -d)
  started=() case_cleanups=()
  trap 'end_case; rm -rf "$work"' EXIT
  for name in "${wanted[@]}"; do
    case=$name skipped=0 before=$failures
    echo "--- $case"
    eval "${case_command[$name]}"
    end_case
    if ((failures > before)); then
      failed+=("$case")
    elif ((skipped)); then
      skips=$((skips + 1))
    fi
    ran=$((ran + 1))
  done
  if ((${#failed[@]})); then
    echo "$failures failure(s) in: ${failed[*]}"
    exit 1
  fi
  if ((skips == ran)); then
    exit 77
  fi
  echo "$((ran - skips)) case(s) passed$( ((skips)) && echo ", $skips skipped")"
}
