#!/usr/bin/env bash
# Builds the Debian packages with debhelper from debian/ (run as root on
# Debian 12, from the checkout): build/ferrowick-config_<version>_amd64.deb and
# its debug symbols, build/ferrowick-config-dbgsym_<version>_amd64.deb. Then
# checks them with lintian --pedantic: any error or warning fails the build,
# info and pedantic tags are shown.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build dependencies are among what scripts/setup.sh installs; packaging
# needs its own tools besides.
bash scripts/setup.sh
tools=(debhelper dpkg-dev fakeroot lintian)
source "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh"
install_missing "${tools[@]}"

# dpkg-buildpackage works inside debian/ and writes the packages beside the
# source folder: build from a copy, so the checkout and its parent stay as
# they are.
name=ferrowick-config
version=$(dpkg-parsechangelog -S Version)
work=build/package
source="$work/$name-$version"
rm -rf "$work"
mkdir -p "$source"
tar -c --exclude='./build*' --exclude='./.git' --exclude='./.cache' --exclude='./obj-*' . | tar -x -C "$source"

# ccache speeds up rebuilds; debhelper gives the build a home of its own, so
# name the cache folder.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi
(cd "$source" && DEB_BUILD_OPTIONS="parallel=2 ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b --no-sign >../dpkg-buildpackage.log 2>&1) || {
  tail -n 20 "$work/dpkg-buildpackage.log"
  echo "package.sh: dpkg-buildpackage failed, see $work/dpkg-buildpackage.log" >&2
  exit 1
}

changes="$work/${name}_${version}_amd64.changes"
for deb in "$work/${name}_${version}_amd64.deb" "$work/${name}-dbgsym_${version}_amd64.deb"; do
  [[ -f "$deb" ]] || { echo "package.sh: $deb was not built" >&2; exit 1; }
  cp "$deb" build/
  echo "build/$(basename "$deb")"
done
dpkg-deb --field "build/${name}_${version}_amd64.deb" Package Version Architecture Depends Recommends
lint=(lintian --pedantic --display-info --fail-on error,warning --tag-display-limit 0)
if [[ $(id -u) == 0 ]]; then
  # Lintian advises against running as root: it checks as the user nobody,
  # from a copy of the packages in a folder of their own that this user may
  # enter wherever the checkout is (a clone in root's private home, say).
  lintdir=$(mktemp -d)
  trap 'rm -rf "$lintdir"' EXIT
  cp "$changes" "$work"/*.deb "$work"/*.buildinfo "$lintdir/"
  chmod -R a+rX "$lintdir"
  (cd "$lintdir" && setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
    "${lint[@]}" "$(basename "$changes")")
else
  "${lint[@]}" "$changes"
fi
echo "lintian: no errors or warnings"
