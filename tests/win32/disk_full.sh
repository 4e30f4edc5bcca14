#!/usr/bin/env bash
# End-to-end test under Wine of a write into a full disk: the exception display
# (titled with the application title) shows the write error, the configuration file keeps every old byte, nothing
# is left beside it, and the window goes on working. The disk is a small tmpfs
# filled up; where nothing can be mounted the case is skipped (exit code 77).
# Usage: disk_full.sh --list | disk_full.sh EDITOR PROBE [CASE...]
# with the editor's .exe and the probe's .exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}

readonly write_error="ストリームへの書き込みエラー."

# The file alone is written through a new file beside it; a file with a second
# hard link is rewritten in place, and the larger text no longer fits either way.
disk_full() {
  local kind=$1 disk free files box handle class owner title enabled
  fresh
  disk="$dir/disk"
  mkdir "$disk"
  if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>"$dir/mount"; then
    skip "no file system can be mounted here: $(cat "$dir/mount")"
    return
  fi
  at_case_end umount "$disk"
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

  launch "Ferrowick Config Editor - Z:" || return
  # Enter with the focus in the name field is the write button.
  await "the focus in the name field" answers nameEdit focus || return
  press "$id" Return
  if await_window "^ferrowick-config$"; then
    box=$window
    await "the exception display active" focused_on "$window" '^ferrowick-config$'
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
    await "the exception display closed" gone '#32770' '^ferrowick-config$'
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
  await "the focus back in the name field" answers nameEdit focus
  press "$id" Return
  await "the second write" holds "$cfg" $'^name = Old\r$'
  grep -q $'^line230 = some\r$' "$cfg" || fail "the second write lost the other lines"
  [[ $(ls -A "$disk" | tr '\n' ' ') == "config.cfg $([[ $kind == hard-linked ]] && echo 'link.cfg ')" ]] ||
    fail "files after the second write: $(ls -A "$disk")"
  close_editor
}
add_case single disk_full single
add_case hard-linked disk_full hard-linked

run_cases "${@:3}"
