#!/usr/bin/env bash
# The release archive (scripts/package-windows.sh) as a player gets it: it
# unpacks into one folder holding the stripped executable and README.txt, the
# executable carries its icon, version information and manifest, and the
# unpacked copy runs under Wine. Needs DISPLAY, WINEPREFIX and Japanese
# settings (scripts/test-windows.sh).
# Usage: release_zip.sh --list | release_zip.sh ARCHIVE EDITOR VERSION [CASE...]
# with the archive, the unstripped executable it was made from and the project version.
set -uo pipefail
source "$(dirname "$0")/common.sh"
archive=${1-}
editor=${2-}
version=${3-}

# Unpacks the archive into the case's folder; sets folder (the archive's one
# folder) and exe (the executable in it).
unpack() {
  [[ -f $archive ]] || { fail "no $archive: scripts/package-windows.sh makes it"; return 1; }
  folder=$(basename "$archive" .zip)
  mkdir -p "$work/$case"
  unzip -q "$archive" -d "$work/$case" || { fail "unzip failed"; return 1; }
  exe="$work/$case/$folder/ferrowick-config.exe"
}

archive_case() {
  local listing expected
  unpack || return
  [[ $editor -nt $archive ]] && fail "$archive is older than $editor: scripts/package-windows.sh packs it again"
  listing=$(unzip -Z1 "$archive" | sort)
  expected=$(printf '%s\n' "$folder/README.txt" "$folder/ferrowick-config.exe")
  [[ $listing == "$expected" ]] || fail "the archive holds: $listing"
}
add_case archive archive_case

stripped() {
  local sections symbols
  unpack || return
  sections=$(x86_64-w64-mingw32-objdump -h "$exe" | awk '$1 ~ /^[0-9]+$/ {print $2}')
  [[ $sections != *debug* ]] || fail "debug sections left: $(tr '\n' ' ' <<<"$sections")"
  symbols=$(x86_64-w64-mingw32-nm "$exe" 2>/dev/null | wc -l)
  ((symbols == 0)) || fail "$symbols symbols left in the archive's executable"
  x86_64-w64-mingw32-nm "$editor" >"$work/$case/symbols" 2>&1
  grep -q ' T WinMain$' "$work/$case/symbols" || fail "the executable kept for error reports has no symbols"
}
add_case stripped stripped

readme() {
  unpack || return
  grep -qF "Ferrowick Config Editor $version for Windows" "$work/$case/$folder/README.txt" ||
    fail "README.txt names no version $version"
  grep -qF "MIT License" "$work/$case/$folder/README.txt" || fail "README.txt gives no licence"
}
add_case readme readme

# --- Resources: icon, version information, manifest ----------------------------
resources() {
  local listing type sizes text scratch
  unpack || return
  scratch="$work/$case"
  listing=$(wrestool -l "$exe")
  for type in 3 14 16 24; do
    grep -q -- "--type=$type " <<<"$listing" || fail "no resource of type $type: $listing"
  done
  wrestool -x --type=14 "$exe" >"$scratch/icon.ico" 2>/dev/null
  sizes=$(icotool -l "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | tr '\n' ' ')
  [[ $sizes == "16 24 32 48 64 128 256 " ]] || fail "icon sizes: '$sizes'"
  wrestool -x --raw --type=16 "$exe" >"$scratch/version.res" 2>/dev/null
  strings -el "$scratch/version.res" >"$scratch/version"
  for text in ProductName "Ferrowick Config Editor" ProductVersion "$version" FileDescription \
      "Copyright (C) 2026 The Ferrowick Config Editor developers. MIT License."; do
    grep -qxF "$text" "$scratch/version" || fail "version information lacks '$text': $(tr '\n' '|' <"$scratch/version")"
  done
  wrestool -x --raw --type=24 "$exe" >"$scratch/manifest.xml" 2>/dev/null
  for text in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
      '>true/pm</dpiAware>' '>PerMonitorV2, PerMonitor</dpiAwareness>' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
    grep -qF "$text" "$scratch/manifest.xml" || fail "manifest lacks $text"
  done
}
add_case resources resources

# A configuration file beside the unpacked copy, and its state file naming it.
remembered_file() {
  cfg="$work/$case/$folder/config.cfg"
  state="$work/$case/$folder/ferrowick-config.ini"
  wincfg="Z:${cfg//\//\\}"
  printf '[player]\r\nname=Old\r\n' >"$cfg"
  write_state 37 45 "$wincfg"
}

# --- The unpacked copy runs: command-line mode writes a name --------------------
runs() {
  local code
  unpack || return
  remembered_file
  run_to_end "$work/$case/out" "$exe" Taro
  [[ $code == 0 ]] || fail "exit code $code: $(cat "$work/$case/out")"
  expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"
}
add_case runs runs

# --- Its windows show the application icon --------------------------------------
# A PNG of data/icons as _NET_WM_ICON gives an image: width, height, then each
# pixel as one ARGB number.
icon_numbers() {
  convert "$(dirname "$0")/../../data/icons/ferrowick-config-$1.png" -depth 8 rgba:- | od -An -v -tu1 |
    awk -v size="$1" '{ for (i = 1; i <= NF; i++) byte[n++] = $i }
      END { printf "%d, %d", size, size
            for (k = 0; k < n; k += 4) printf ", %.0f", byte[k + 3] * 16777216 + byte[k] * 65536 + byte[k + 1] * 256 + byte[k + 2] }'
}
window_icon() {
  local expected application icon
  unpack || return
  expected="$(icon_numbers 32), $(icon_numbers 16)"
  remembered_file
  dir="$work/$case/$folder"
  start "$dir/out" "$exe"
  await "the editor's window" editor_shown "Ferrowick Config Editor - Z:" || return
  id=$window
  # The main window and the application window, which stands for the program in the taskbar.
  # Shown or not: X searches every window for it.
  application=$(xdotool search --name '^ferrowick-config$' | head -1)
  for window in "$id" "$application"; do
    icon=$(xprop -id "$window" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON 2>&1)
    [[ ${icon#*=} == "$expected" ]] || fail "window $window shows another icon: $(head -c 200 <<<"$icon")"
  done
  close_editor
}
add_case window-icon window_icon

run_cases "${@:4}"
