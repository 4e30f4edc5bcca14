#!/usr/bin/env bash
# Installs what building, running and testing the editor needs on Debian 12 (run as root).
# Quick when everything is already there: apt is only touched for missing packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang-14 libclang-rt-14-dev
  qt6-base-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev
  fonts-ipafont-gothic fonts-vlgothic fonts-noto-cjk fonts-dejavu-core
  qt6-translations-l10n
  desktop-file-utils appstream groff-base
  xvfb xdotool x11-utils imagemagick
  icoutils unzip
  util-linux
  locales
  g++-mingw-w64-x86-64-posix wine wine64
)

source "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh"
install_missing "${packages[@]}"

# Japanese settings for the Windows suites (under Wine they make the ANSI code
# page 932), and the locales the window font is checked under.
for locale in ja_JP en_US de_DE; do
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf8"; then
    localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
