#!/bin/sh
# Adds the editor in this folder to your desktop's menu: its desktop entry
# (started by this folder's full path) into ~/.local/share/applications and its
# icon into ~/.local/share/icons/hicolor. Run it again after moving the folder;
# uninstall-menu-entry.sh takes both out again. Needs no root.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
# A relative XDG_DATA_HOME counts as unset, as the XDG base directory rules say.
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME ;;
  *) data=$HOME/.local/share ;;
esac
id=org.ferrowick.configeditor

# The path goes in quoted as the desktop entry rules ask: inside the quotes
# '"', '`', '$' and '\' take a backslash, every backslash of the line is then
# doubled once more, and a '%' is written '%%'.
mkdir -p "$data/applications"
HERE=$here awk '
  BEGIN {
    path = ENVIRON["HERE"] "/ferrowick-config"
    gsub(/[\\"`$]/, "\\\\&", path)
    gsub(/\\/, "\\\\\\\\", path)
    gsub(/%/, "%%", path)
  }
  /^Exec=/ { print "Exec=\"" path "\""; next }
  /^TryExec=/ { next }
  { print }
  /^\[Desktop Entry\]$/ { print "X-Ferrowick-Portable-Copy=true" }
' "$here/share/applications/$id.desktop" >"$data/applications/$id.desktop.new"
mv "$data/applications/$id.desktop.new" "$data/applications/$id.desktop"

for icon in "$here"/share/icons/hicolor/*/apps/ferrowick-config.*; do
  place=${icon#"$here/share/"}
  mkdir -p "$data/$(dirname "$place")"
  cp "$icon" "$data/$place"
done
# Menus notice a new icon by the theme folder's time.
touch "$data/icons/hicolor"
echo "Added to the menu: $data/applications/$id.desktop"
