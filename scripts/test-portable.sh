#!/usr/bin/env bash
# Checks the portable download on a pristine Debian 12 (run as root, from the
# checkout; not part of scripts/test.sh): a minbase chroot with nothing but the
# X server Xvfb and the system libraries README.txt names, so no Qt, no
# Japanese font and no font configuration unless Xvfb brings one. The bundle is
# unpacked there by a normal user, who runs it:
#   - the window shows, its captions set in the bundled IPAPGothic (mapped);
#   - command-line mode writes the name, with and without a display;
#   - no library outside the bundle is loaded but the allowed system ones
#     (the running window's mapped files and the loader's own log);
#   - the state file lands beside the executable, and in the per-user folder
#     when the bundle's folder is read-only, for both programs;
#   - the menu entry scripts add and remove exactly their files.
# The window is looked at from the host (xwininfo, import) through the X
# server's abstract socket, so the chroot needs no X tools; the screenshot goes
# to build/portable-window.png.
#   scripts/test-portable.sh [TARBALL]   (built with package-portable.sh if not given)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "test-portable.sh: run as root (debootstrap, chroot, mounts)" >&2; exit 2; }

for tool in debootstrap xwininfo import desktop-file-validate; do
  command -v "$tool" >/dev/null || missing_tools+=("$tool")
done
if [[ -n ${missing_tools+x} ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap x11-utils imagemagick desktop-file-utils
fi

version=$(dpkg-parsechangelog -S Version)
name="ferrowick-config-$version-linux-x86_64"
tarball=${1:-build/$name.tar.gz}
[[ -f $tarball || -n ${1:-} ]] || ./scripts/package-portable.sh
tarball=$(realpath "$tarball")

# The chroot's packages, fetched once: later runs unpack the cached tarball.
# libegl1 and libopengl0 are system libraries the bundle needs (README.txt);
# Xvfb brings libGLX and libGLdispatch itself.
cache=/var/cache/ferrowick-portable-test
packages=xvfb,libegl1,libopengl0
base="$cache/bookworm-minbase-${packages//,/-}.tgz"
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$cache"
if [[ ! -f $base ]]; then
  debootstrap --variant=minbase --include="$packages" --make-tarball="$base.part" bookworm "$cache/work" "$mirror"
  mv "$base.part" "$base"
  rm -rf "$cache/work"
fi

root=$(mktemp -d /var/tmp/ferrowick-portable.XXXXXX)
chmod 755 "$root" # the chroot's /, which taro must enter
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # Anything else still running inside the chroot was started by this run too.
  for proc in /proc/[0-9]*; do
    [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && kill -KILL "${proc#/proc/}" 2>/dev/null
  done
  for mount in "$root/dev" "$root/proc"; do
    mountpoint -q "$mount" && umount -l "$mount"
  done
  # Only once nothing is mounted below it any more.
  if ! grep -q " $root/" /proc/mounts; then rm -rf "$root"; fi
}
trap cleanup EXIT
debootstrap --variant=minbase --unpack-tarball="$base" bookworm "$root" "$mirror" >/dev/null
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"

failures=0
pass() { echo "PASS: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
in_root() { chroot "$root" "$@"; }

# A normal user unpacks the bundle in their home.
in_root useradd -m -u 4242 -s /bin/sh taro
cp "$tarball" "$root/home/taro/"
in_root setpriv --reuid=taro --regid=taro --init-groups tar -xzf "/home/taro/$(basename "$tarball")" -C /home/taro
bundle=/home/taro/$name
if [[ -e $root/etc/fonts/fonts.conf ]]; then
  echo "note: the chroot has a font configuration (/etc/fonts/fonts.conf), pulled in by Xvfb's dependencies"
else
  echo "note: the chroot has no font configuration: the bundle's fonts/fonts.conf is in use"
fi
for face in $(find "$root/usr/share/fonts" -name '*.tt[fc]' -o -name '*.otf' 2>/dev/null); do
  echo "note: the chroot has the font ${face#"$root"}"
done

# As taro, with a clean environment.
as_taro() {
  in_root setpriv --reuid=taro --regid=taro --init-groups \
    env -i HOME=/home/taro PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# The same in the background, the process itself being $! (no shell between),
# so that its maps can be read and a signal reaches it.
start_as_taro() {
  (exec chroot "$root" setpriv --reuid=taro --regid=taro --init-groups \
    env -i HOME=/home/taro PATH=/usr/bin:/bin LANG=C.UTF-8 "$@") &
}

# A display number free on the host too: the abstract socket is shared.
for display in $(seq 70 99); do
  [[ -e /tmp/.X11-unix/X$display || -e $root/tmp/.X$display-lock ]] && continue
  grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix && continue
  break
done
(exec chroot "$root" Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$root/tmp/xvfb.log" 2>&1) &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root >/dev/null 2>&1 || { cat "$root/tmp/xvfb.log"; echo "test-portable.sh: Xvfb did not start" >&2; exit 1; }

game=/home/taro/game/config.cfg
game_text=$'[environment]\r\nlights=0\r\n; comment\r\n[player]\r\nname=Old\r\nteam = red\r\n'
expect_game() { printf '[environment]\r\nlights = 0\r\n\r\n[player]\r\nname = %s\r\nteam = red\r\n\r\n' "$1"; }
write_as_taro() { # path, with the text on standard input
  mkdir -p "$(dirname "$root$1")"
  cat >"$root$1"
  chown -R 4242:4242 "$root/home/taro"
}
state_text() { printf '[MainForm]\r\nLeft=%s\r\nTop=40\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$1" "$game"; }

# The allowed system libraries, by file name: the C library (and its gconv
# modules), the C++ runtime and the GL dispatch libraries.
allowed='^/(usr/)?lib(64)?/(x86_64-linux-gnu/)?((libc|libm|libpthread|libdl|librt|ld-linux-x86-64)\.so|(libstdc\+\+|libgcc_s)\.so|(libEGL|libGLX|libOpenGL|libGLdispatch)\.so|gconv/)'
check_libraries() { # what, list of library paths on stdin
  local libraries outside
  libraries=$(grep -E '\.so(\.|$)' | sort -u || true)
  outside=$(grep -v "^$bundle/" <<<"$libraries" | grep -Ev "$allowed" || true)
  if [[ -z $libraries ]]; then
    fail "$1: no library at all was seen"
  elif [[ -z $outside ]]; then
    pass "$1: all $(wc -l <<<"$libraries") libraries are the bundle's ($(grep -c "^$bundle/" <<<"$libraries")) or allowed system ones"
  else
    fail "$1: libraries from outside the bundle:"$'\n'"$outside"
  fi
}

wait_for_window() { # title part
  for _ in $(seq 150); do
    xwininfo -root -tree 2>/dev/null | grep -F "$1" && return 0
    sleep 0.1
  done
  return 1
}

# 1. The window, with the state file beside the executable naming the game's file.
printf '%s' "$game_text" | write_as_taro "$game"
state_text 0x1F | write_as_taro "$bundle/ferrowick-config.ini"
start_as_taro DISPLAY=":$display" LD_DEBUG=libs LD_DEBUG_OUTPUT=/tmp/ld-window "$bundle/ferrowick-config"
editor=$!
pids+=("$editor")
if line=$(wait_for_window "Ferrowick Config Editor - $game"); then
  pass "the window shows: $(echo "$line" | sed 's/^ *//')"
  sleep 1 # its first paint
  # Seen from outside, the paths carry the chroot's folder: taken off here.
  maps=$(sed "s| $root/| /|" "/proc/$editor/maps")
  if grep -q " $bundle/fonts/ipagp.ttf\$" <<<"$maps"; then pass "the bundled IPAPGothic is mapped"; else
    fail "the bundled IPAPGothic is not mapped; fonts mapped: $(grep -Eo '/[^ ]+\.(ttf|otf|ttc)$' <<<"$maps" | sort -u | tr '\n' ' ')"
  fi
  awk '{print $6}' <<<"$maps" | check_libraries "the running window's mapped files"
  geometry=$(xwininfo -name "Ferrowick Config Editor - $game" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
  import -window root "$root/tmp/shot.png"
  convert "$root/tmp/shot.png" -crop "$geometry" +repage build/portable-window.png
  echo "screenshot: $(realpath build/portable-window.png)"
else
  fail "no window named 'Ferrowick Config Editor - $game' appeared"
fi
kill -TERM "$editor"
code=0
wait "$editor" || code=$?
[[ $code == 0 ]] && pass "SIGTERM ends the window with 0" || fail "SIGTERM ends the window with $code"
cat "$root"/tmp/ld-window.* | sed -n 's/.*calling init: //p' | check_libraries "the loader's log of the window"
if cmp -s "$root$bundle/ferrowick-config.ini" <(state_text 31); then
  pass "the state file is rewritten beside the executable"
else
  fail "the state file beside the executable is not what the window saves: $(od -c "$root$bundle/ferrowick-config.ini" | head -5)"
fi
[[ ! -e $root/home/taro/.config/ferrowick-config ]] && pass "nothing is written to the per-user folder" ||
  fail "the per-user folder was written although the bundle's folder is writable"

# 2. Command-line mode, with a display (the window shows once) and without.
for mode in display headless; do
  printf '%s' "$game_text" | write_as_taro "$game"
  environment=()
  [[ $mode == display ]] && environment=(DISPLAY=":$display")
  code=0
  as_taro "${environment[@]}" LD_DEBUG=libs LD_DEBUG_OUTPUT="/tmp/ld-$mode" "$bundle/ferrowick-config" Taro || code=$?
  if [[ $code == 0 ]] && cmp -s "$root$game" <(expect_game Taro); then
    pass "command-line mode ($mode) writes the name and exits 0"
  else
    fail "command-line mode ($mode) exits $code and leaves: $(od -c "$root$game" | head -5)"
  fi
  cat "$root/tmp/ld-$mode".* | sed -n 's/.*calling init: //p' | check_libraries "the loader's log of command-line mode ($mode)"
done

# 3. The menu entry: added with this folder's path, and taken out again.
entry=/home/taro/.local/share/applications/org.ferrowick.configeditor.desktop
as_taro "$bundle/install-menu-entry.sh" >/dev/null
icons=$(cd "$root/home/taro/.local/share/icons" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
if grep -qx "Exec=\"$bundle/ferrowick-config\"" "$root$entry" 2>/dev/null &&
  desktop-file-validate "$root$entry" && [[ $(wc -w <<<"$icons") == 8 ]]; then
  pass "install-menu-entry.sh adds a valid entry starting $bundle/ferrowick-config and 8 icons"
else
  fail "install-menu-entry.sh: entry $(grep '^Exec=' "$root$entry" 2>/dev/null), icons: $icons"
fi
as_taro "$bundle/uninstall-menu-entry.sh" >/dev/null
left=$(find "$root/home/taro/.local/share" -type f | sed "s|^$root||")
[[ -z $left ]] && pass "uninstall-menu-entry.sh takes them all out again" ||
  fail "uninstall-menu-entry.sh leaves: $left"

# 4. A read-only bundle: both programs take the per-user state file.
rm -f "$root$bundle/ferrowick-config.ini"
chmod a-w "$root$bundle"
per_user=/home/taro/.config/ferrowick-config/ferrowick-config.ini
printf '%s' "$game_text" | write_as_taro "$game"
state_text '$20' | write_as_taro "$per_user"
code=0
as_taro "$bundle/ferrowick-config" Hanako || code=$?
if [[ $code == 0 ]] && cmp -s "$root$game" <(expect_game Hanako); then
  pass "command-line mode in a read-only folder reads the per-user state file"
else
  fail "command-line mode in a read-only folder exits $code and leaves: $(od -c "$root$game" | head -5)"
fi
start_as_taro DISPLAY=":$display" "$bundle/ferrowick-config"
editor=$!
pids+=("$editor")
if wait_for_window "Ferrowick Config Editor - $game" >/dev/null; then
  pass "the window in a read-only folder opens the file the per-user state file names"
else
  fail "the window in a read-only folder did not open the remembered file"
fi
kill -TERM "$editor"
wait "$editor" || true
if cmp -s "$root$per_user" <(state_text 32); then
  pass "the window saves the per-user state file when its folder is read-only"
else
  fail "the per-user state file is not what the window saves: $(od -c "$root$per_user" | head -5)"
fi
[[ ! -e $root$bundle/ferrowick-config.ini ]] && pass "nothing is written beside the read-only executable" ||
  fail "a state file appeared in the read-only folder"
chmod u+w "$root$bundle"

if ((failures)); then
  echo "test-portable.sh: $failures check(s) failed"
  exit 1
fi
echo "test-portable.sh: every check passed"
