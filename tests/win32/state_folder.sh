#!/usr/bin/env bash
# End-to-end test under Wine of where the editor state file lives: beside the
# executable when its folder takes new files, else in
# %APPDATA%\ferrowick-config\ferrowick-config.ini, whose folder the first save
# creates. The unwritable folder is a read-only tmpfs (even root cannot write
# there); where nothing can be mounted the test is skipped (exit code 77).
# Argument: the editor's .exe.
set -uo pipefail
editor=$1
source "$(dirname "$0")/common.sh"
mounted=
trap '[[ -n $mounted ]] && umount -l "$mounted"; rm -rf "$work"' EXIT

appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[[ -d $appdata ]] || { echo "no application data folder: '$appdata'"; exit 1; }
peruser="$appdata/ferrowick-config/ferrowick-config.ini"
rm -rf "$appdata/ferrowick-config"

# The copy in a folder nobody can write; the configuration file elsewhere.
readonly_copy() {
  fresh "$1"
  mkdir "$dir/copy"
  if ! mount -t tmpfs -o size=16m tmpfs "$dir/copy" 2>"$dir/mount"; then
    echo "SKIP: no file system can be mounted here: $(cat "$dir/mount")"
    exit 77
  fi
  mounted="$dir/copy"
  cp "$editor" "$dir/copy/ferrowick-config.exe"
  mount -o remount,ro "$dir/copy" || fail "cannot make the folder read-only"
  touch "$dir/copy/probe" 2>/dev/null && fail "the read-only folder takes files"
}

release_copy() {
  umount -l "$mounted"
  mounted=
}

# --- Read-only folder: the per-user file is read and written back --------------
readonly_copy read-only-remembered
printf '[player]\r\nname=Old\r\n' >"$cfg"
mkdir -p "$(dirname "$peruser")"
state=$peruser
write_state 37 45 "$wincfg"
# A section the editor does not keep: its absence afterwards shows the rewrite.
printf '[Other]\r\nx=1\r\n' >>"$peruser"
timeout 120 wine "$dir/copy/ferrowick-config.exe" Taro >"$dir/out" 2>&1
code=$?
[[ $code == 0 ]] || fail "exit code $code: $(cat "$dir/out")"
expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
expect_file "per-user state file" "$peruser" \
  "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
[[ $(ls -A "$dir/copy") == ferrowick-config.exe ]] || fail "the copy's folder holds: $(ls -A "$dir/copy")"
release_copy

# --- Read-only folder, first run: the save creates the per-user folder ---------
rm -rf "$appdata/ferrowick-config"
readonly_copy read-only-first-run
wine "$dir/copy/ferrowick-config.exe" >"$dir/out" 2>&1 &
pid=$!
if dialog=$(wait_window "^(開く|Open)$"); then
  sleep 1
  press "$dialog" Escape
  if id=$(wait_window "^Ferrowick Config Editor$"); then
    sleep 1
    press "$id" alt+F4
  else
    fail "no window after the cancelled open dialog"
  fi
else
  fail "no open dialog: $(cat "$dir/out")"
fi
wait_exit "$pid" || fail "exit code $?: $(cat "$dir/out")"
expect_file "new per-user state file" "$peruser" "[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=\r\n\r\n"
release_copy

# --- Writable folder: the file beside the copy, the per-user one untouched -----
fresh writable
printf '[player]\r\nname=Old\r\n' >"$cfg"
write_state 37 45 "$wincfg"
printf '[Other]\r\nx=1\r\n' >>"$state"
cp "$peruser" "$dir/peruser-before"
timeout 120 wine "$dir/ferrowick-config.exe" Taro >"$dir/out" 2>&1
code=$?
[[ $code == 0 ]] || fail "exit code $code: $(cat "$dir/out")"
expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
expect_file "state file beside the copy" "$state" \
  "[MainForm]\r\nLeft=37\r\nTop=45\r\n\r\n[Settings]\r\nFilename=${wincfg//\\/\\\\}\r\n\r\n"
cmp -s "$peruser" "$dir/peruser-before" || fail "the per-user state file changed"
# Finding out whether the folder takes files leaves nothing behind.
leftover=$(ls -A "$dir" | grep -vxE 'ferrowick-config\.(exe|ini)|config\.cfg|out|peruser-before')
[[ -z $leftover ]] || fail "left in the copy's folder: $leftover"

rm -rf "$appdata/ferrowick-config"
finish
