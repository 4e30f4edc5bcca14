#!/bin/sh
# Takes out of your desktop's menu what install-menu-entry.sh put there: the
# desktop entry it wrote and the icons it copied, and nothing else (an entry
# or icon that is not the one this folder installs stays).
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME ;;
  *) data=$HOME/.local/share ;;
esac
entry=$data/applications/org.ferrowick.configeditor.desktop

if [ -f "$entry" ] && grep -qx 'X-Ferrowick-Portable-Copy=true' "$entry"; then
  rm -f "$entry"
  echo "Removed from the menu: $entry"
fi
for icon in "$here"/share/icons/hicolor/*/apps/ferrowick-config.*; do
  place=$data/${icon#"$here/share/"}
  if [ -f "$place" ] && cmp -s "$icon" "$place"; then rm -f "$place"; fi
done
if [ -d "$data/icons/hicolor" ]; then touch "$data/icons/hicolor"; fi
