#!/usr/bin/env bash
# End-to-end test under Wine of a write into a full disk: the exception display
# (titled with the application title) shows the write error, the configuration file keeps every old byte, nothing
# is left beside it, and the window goes on working. The disk is a small tmpfs
# filled up; where nothing can be mounted the test is skipped (exit code 77).
# Arguments: the editor's .exe, the probe's .exe.
set -uo pipefail
editor=$1
probe=$2
source "$(dirname "$0")/common.sh"
mounted=()
trap 'for disk in "${mounted[@]}"; do umount "$disk"; done; rm -rf "$work"' EXIT

readonly write_error="ストリームへの書き込みエラー."

# The file alone is written through a new file beside it; a file with a second
# hard link is rewritten in place, and the larger text no longer fits either way.
for kind in single hard-linked; do
  fresh "disk-full-$kind"
  disk="$dir/disk"
  mkdir "$disk"
  if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>"$dir/mount"; then
    echo "SKIP: no file system can be mounted here: $(cat "$dir/mount")"
    exit 77
  fi
  mounted+=("$disk")
  cfg="$disk/config.cfg"
  wincfg="Z:${cfg//\//\\}"
  # Nearly one page, so that the saved text, which adds every setting, needs another.
  {
    printf '[player]\r\nname=Old\r\n[chat]\r\n'
    for line in $(seq 1 230); do printf 'line%03d=some\r\n' "$line"; done
  } >"$cfg"
  cp "$cfg" "$dir/old"
  [[ $kind == hard-linked ]] && ln "$cfg" "$disk/link.cfg"
  write_state 60 70 "$wincfg"
  dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
  free=$(df --output=avail -B1 "$disk" | tail -1)
  ((free == 0)) || fail "$free bytes still free after filling the disk"
  files=$(ls -A "$disk")

  wine "$dir/ferrowick-config.exe" >"$dir/out" 2>&1 &
  pid=$!
  if ! id=$(wait_window "Ferrowick Config Editor - Z:"); then
    fail "no window: $(cat "$dir/out")"
    continue
  fi
  sleep 1
  # Enter with the focus in the name field is the write button.
  press "$id" Return
  if box=$(wait_window "^ferrowick-config$"); then
    IFS=$'\t' read -r handle class _ owner _ _ < <(window_line '#32770' '^ferrowick-config$')
    [[ $class == "#32770" ]] || fail "the exception display is no message box: '$class'"
    # Owned by the program's application window, which carries the same title.
    IFS=$'\t' read -r _ class _ _ _ title < <(ask window "$owner")
    [[ $class != TMainForm && $title == ferrowick-config ]] ||
      fail "the exception display is owned by $owner, a $class titled '$title'"
    ask texts "$handle" | grep -qxF "$write_error" || fail "exception display text: $(ask texts "$handle")"
    IFS=$'\t' read -r _ _ _ _ enabled _ < <(window_line TMainForm .)
    [[ $enabled == disabled ]] || fail "the main window is $enabled while the exception display is open"
    press "$box" Return
    for _ in $(seq 1 50); do [[ -z $(window_line '#32770' .) ]] && break; sleep 0.1; done
  else
    fail "no exception display"
  fi
  cmp -s "$cfg" "$dir/old" || fail "the configuration file changed: $(cmp "$cfg" "$dir/old" 2>&1)"
  [[ $(ls -A "$disk") == "$files" ]] || fail "files on the disk: $(ls -A "$disk"), expected $files"
  if [[ $kind == hard-linked ]]; then
    [[ $(stat -c %h "$cfg") == 2 ]] || fail "the hard link is gone"
  fi
  IFS=$'\t' read -r _ _ _ _ enabled _ < <(window_line TMainForm .)
  [[ $enabled == enabled ]] || fail "the main window is $enabled after the exception display"

  # With room again the same key writes the file: the window still works.
  rm "$disk/filler"
  press "$id" Return
  for _ in $(seq 1 100); do grep -q lights "$cfg" && break; sleep 0.1; done
  grep -q $'^name = Old\r$' "$cfg" || fail "the file after the second write: $(head -c 300 "$cfg" | od -c | head)"
  grep -q $'^line230 = some\r$' "$cfg" || fail "the second write lost the other lines"
  [[ $(ls -A "$disk" | tr '\n' ' ') == "config.cfg $([[ $kind == hard-linked ]] && echo 'link.cfg ')" ]] ||
    fail "files after the second write: $(ls -A "$disk")"
  press "$id" alt+F4
  wait_exit "$pid" || fail "exit code $?"
done

finish
