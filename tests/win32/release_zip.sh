#!/usr/bin/env bash
# The release archive (scripts/package-windows.sh) as a player gets it: it
# unpacks into one folder holding the stripped executable and README.txt, the
# executable carries its icon, version information and manifest, and the
# unpacked copy runs under Wine. Needs DISPLAY, WINEPREFIX and Japanese
# settings (scripts/test-windows.sh).
# Arguments: the archive, the unstripped executable it was made from, the project version.
set -uo pipefail
archive=$1
editor=$2
version=$3
source "$(dirname "$0")/common.sh"

case=archive
if [[ ! -f $archive ]]; then
  fail "no $archive: scripts/package-windows.sh makes it"
  finish
fi
[[ $editor -nt $archive ]] && fail "$archive is older than $editor: scripts/package-windows.sh packs it again"
folder=$(basename "$archive" .zip)
listing=$(unzip -Z1 "$archive" | sort)
expected=$(printf '%s\n' "$folder/README.txt" "$folder/ferrowick-config.exe")
[[ $listing == "$expected" ]] || fail "the archive holds: $listing"
unzip -q "$archive" -d "$work" || fail "unzip failed"
exe="$work/$folder/ferrowick-config.exe"

case=stripped
sections=$(x86_64-w64-mingw32-objdump -h "$exe" | awk '$1 ~ /^[0-9]+$/ {print $2}')
[[ $sections != *debug* ]] || fail "debug sections left: $(tr '\n' ' ' <<<"$sections")"
symbols=$(x86_64-w64-mingw32-nm "$exe" 2>/dev/null | wc -l)
((symbols == 0)) || fail "$symbols symbols left in the archive's executable"
x86_64-w64-mingw32-nm "$editor" >"$work/symbols" 2>&1
grep -q ' T WinMain$' "$work/symbols" || fail "the executable kept for error reports has no symbols"

case=readme
grep -qF "Ferrowick Config Editor $version for Windows" "$work/$folder/README.txt" || fail "README.txt names no version $version"
grep -qF "MIT License" "$work/$folder/README.txt" || fail "README.txt gives no licence"

# --- Resources: icon, version information, manifest ----------------------------
case=resources
listing=$(wrestool -l "$exe")
for type in 3 14 16 24; do
  grep -q -- "--type=$type " <<<"$listing" || fail "no resource of type $type: $listing"
done
wrestool -x --type=14 "$exe" >"$work/icon.ico" 2>/dev/null
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | tr '\n' ' ')
[[ $sizes == "16 24 32 48 64 128 256 " ]] || fail "icon sizes: '$sizes'"
wrestool -x --raw --type=16 "$exe" >"$work/version.res" 2>/dev/null
strings -el "$work/version.res" >"$work/version"
for text in ProductName "Ferrowick Config Editor" ProductVersion "$version" FileDescription \
    "Copyright (C) 2026 The Ferrowick Config Editor developers. MIT License."; do
  grep -qxF "$text" "$work/version" || fail "version information lacks '$text': $(tr '\n' '|' <<<"$(cat "$work/version")")"
done
wrestool -x --raw --type=24 "$exe" >"$work/manifest.xml" 2>/dev/null
for text in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
    '>true</dpiAware>' '>system</dpiAwareness>' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$text" "$work/manifest.xml" || fail "manifest lacks $text"
done

# --- The unpacked copy runs: command-line mode writes a name --------------------
case=runs
cfg="$work/$folder/config.cfg"
state="$work/$folder/ferrowick-config.ini"
wincfg="Z:${cfg//\//\\}"
printf '[player]\r\nname=Old\r\n' >"$cfg"
write_state 37 45 "$wincfg"
timeout 120 wine "$exe" Taro >"$work/out" 2>&1
code=$?
[[ $code == 0 ]] || fail "exit code $code: $(cat "$work/out")"
expect_file "configuration file" "$cfg" "[player]\r\nname = Taro\r\n\r\n"

# --- Its windows show the application icon --------------------------------------
case=window-icon
# A PNG of data/icons as _NET_WM_ICON gives an image: width, height, then each
# pixel as one ARGB number.
icon_numbers() {
  convert "$(dirname "$0")/../../data/icons/ferrowick-config-$1.png" -depth 8 rgba:- | od -An -v -tu1 |
    awk -v size="$1" '{ for (i = 1; i <= NF; i++) byte[n++] = $i }
      END { printf "%d, %d", size, size
            for (k = 0; k < n; k += 4) printf ", %.0f", byte[k + 3] * 16777216 + byte[k] * 65536 + byte[k + 1] * 256 + byte[k + 2] }'
}
expected="$(icon_numbers 32), $(icon_numbers 16)"
wine "$exe" >"$work/out" 2>&1 &
pid=$!
if id=$(wait_window "Ferrowick Config Editor - Z:"); then
  # The main window and the application window, which stands for the program in the taskbar.
  for window in "$id" "$(xdotool search --name '^ferrowick-config$' | head -1)"; do
    icon=$(xprop -id "$window" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON 2>&1)
    [[ ${icon#*=} == "$expected" ]] || fail "window $window shows another icon: $(head -c 200 <<<"$icon")"
  done
  press "$id" alt+F4
else
  fail "no window: $(cat "$work/out")"
fi
wait_exit "$pid" || fail "exit code $?"

finish
