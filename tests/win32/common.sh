# Helpers of the end-to-end scripts under Wine, sourced by each of them. They
# need DISPLAY, WINEPREFIX and Japanese settings (scripts/test-windows.sh) and
# set `editor` (the editor's .exe) and, for the window questions, `probe`.
: "${DISPLAY:?an X display is needed}" "${WINEPREFIX:?a Wine prefix is needed}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}

# Compares two byte strings given as printf formats.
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

# A fresh folder with the editor in it; sets dir, state, cfg and their Windows names.
fresh() {
  case=$1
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

# The id of the first shown window whose title matches, waiting up to 60 s.
wait_window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Starts the editor in the case's folder and waits for its window, whose title
# matches the pattern given; sets pid and id. On failure the case fails with
# what the editor printed, the editor is stopped and the status is 1.
launch() {
  wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
  pid=$!
  id=$(wait_window "$1") && return 0
  fail "no window titled '$1': $(cat "$dir/out")"
  kill "$pid"
  return 1
}

# Keys as the user types them, into the window given: focus it first, since
# Wine takes no synthetic key events.
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "${@:2}"
}

wait_exit() {
  local pid=$1
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$pid"
}

# The probe's answer about the running editor (tests/win32/probe.cpp).
ask() {
  wine "$probe" "$@"
}

# Asks until the answer is the expected text, up to 5 s; the last answer stays in `answer`.
await() {
  local expected=$1
  shift
  for _ in $(seq 1 50); do
    answer=$(ask "$@")
    [[ $answer == "$expected" ]] && return 0
    sleep 0.1
  done
  return 1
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

# Waits up to 5 s until no visible window of the editor's has such a title.
wait_gone() {
  for _ in $(seq 1 50); do
    [[ -z $(window_line "" "$1") ]] && return 0
    sleep 0.1
  done
  return 1
}

# Ends the script with the number of failures.
finish() {
  if ((failures)); then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all end-to-end cases passed"
}
