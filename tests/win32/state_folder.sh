#!/usr/bin/env bash
# End-to-end test under Wine of where the editor state file lives: beside the
# executable when its folder takes new files, else in
# %APPDATA%\ferrowick-config\ferrowick-config.ini, whose folder the first save
# creates. The unwritable folder is a read-only tmpfs (even root cannot write
# there); where nothing can be mounted the case is skipped (exit code 77).
# Usage: state_folder.sh --list | state_folder.sh EDITOR PROBE [CASE...]
# with the editor's .exe and the probe's .exe.
set -uo pipefail
source "$(dirname "$0")/common.sh"
editor=${1-}
probe=${2-}

# The per-user state file of the prefix; every case starts and ends without it.
per_user() {
  local appdata
  appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
  [[ -d $appdata ]] || { fail "no application data folder: '$appdata'"; return 1; }
  peruser="$appdata/ferrowick-config/ferrowick-config.ini"
  rm -rf "$appdata/ferrowick-config"
  at_case_end rm -rf "$appdata/ferrowick-config"
}

# The copy in a folder nobody can write; the configuration file elsewhere.
readonly_copy() {
  fresh
  mkdir "$dir/copy"
  if ! mount -t tmpfs -o size=16m tmpfs "$dir/copy" 2>"$dir/mount"; then
    skip "no file system can be mounted here: $(cat "$dir/mount")"
    return 1
  fi
  at_case_end umount -l "$dir/copy"
  cp "$editor" "$dir/copy/ferrowick-config.exe"
  mount -o remount,ro "$dir/copy" || fail "cannot make the folder read-only"
  touch "$dir/copy/probe" 2>/dev/null && fail "the read-only folder takes files"
  return 0
}

# --- Read-only folder: the per-user file is read and written back --------------
read_only_remembered() {
  local code
  readonly_copy || return
  per_user || return
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  mkdir -p "$(dirname "$peruser")"
  state=$peruser
  write_state 37 45 "$wincfg"
  # A section the editor does not keep: its absence afterwards shows the rewrite.
  printf '[Other]\r\nx=1\r\n' >>"$peruser"
  run_to_end "$dir/out" "$dir/copy/ferrowick-config.exe" Taro
  [[ $code == 0 ]] || fail "exit code $code: $(cat "$dir/out")"
  expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
  expect_file "per-user state file" "$peruser" \
    "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
  [[ $(ls -A "$dir/copy") == ferrowick-config.exe ]] || fail "the copy's folder holds: $(ls -A "$dir/copy")"
}
add_case read-only-remembered read_only_remembered

# --- Read-only folder, first run: the save creates the per-user folder ---------
read_only_first_run() {
  readonly_copy || return
  per_user || return
  start_without_file "$dir/copy/ferrowick-config.exe" || return
  close_editor
  expect_file "new per-user state file" "$peruser" "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"
}
add_case read-only-first-run read_only_first_run

# --- Read-only folder with a state file beside the copy: that file is the one --
# It was put there writable (bound in from a writable place), so the folder
# takes no new file while the file itself takes the save, in place.
read_only_with_state_beside() {
  local code
  readonly_copy || return
  per_user || return
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
  mount -o remount,rw "$dir/copy" && touch "$dir/copy/ferrowick-config.ini" && mount -o remount,ro "$dir/copy" ||
    { fail "cannot place the state file"; return; }
  mount --bind "$state" "$dir/copy/ferrowick-config.ini" || { fail "cannot bind the state file"; return; }
  at_case_end umount "$dir/copy/ferrowick-config.ini"
  run_to_end "$dir/out" "$dir/copy/ferrowick-config.exe" Taro
  [[ $code == 0 ]] || fail "exit code $code: $(cat "$dir/out")"
  expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
  expect_file "state file beside the copy" "$state" \
    "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
  [[ ! -e $peruser ]] || fail "a per-user state file was made"
}
add_case read-only-with-state-beside read_only_with_state_beside

# --- Writable folder: the file beside the copy, the per-user one untouched -----
writable() {
  local code leftover
  fresh
  per_user || return
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
  printf '[Other]\r\nx=1\r\n' >>"$state"
  # A per-user file naming another place and file, which must stay as it is.
  mkdir -p "$(dirname "$peruser")"
  printf '[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=Z:\\elsewhere.cfg\r\n\r\n' >"$peruser"
  cp "$peruser" "$dir/peruser-before"
  run_to_end "$dir/out" "$dir/ferrowick-config.exe" Taro
  [[ $code == 0 ]] || fail "exit code $code: $(cat "$dir/out")"
  expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
  expect_file "state file beside the copy" "$state" \
    "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
  cmp -s "$peruser" "$dir/peruser-before" || fail "the per-user state file changed"
  # Finding out whether the folder takes files leaves nothing behind.
  leftover=$(ls -A "$dir" | grep -vxE 'ferrowick-config\.(exe|ini)|config\.cfg|out|peruser-before')
  [[ -z $leftover ]] || fail "left in the copy's folder: $leftover"
}
add_case writable writable

run_cases "${@:3}"
