#!/usr/bin/env bash
# Builds the Debian package build/ferrowick-config_<version>_amd64.deb (run as
# root on Debian 12, from the checkout) and checks it with lintian.
# The package build keeps the state file in the user's configuration folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' lintian 2>/dev/null | grep -q 'install ok installed'; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends lintian
fi

out=build/package
cmake -S . -B "$out" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DFERROWICK_STATE_IN_CONFIG_HOME=ON \
  -DFERROWICK_BUILD_TESTS=OFF \
  -DFERROWICK_BUILD_BENCHMARKS=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$out" -j2
(cd "$out" && cpack -G DEB >/dev/null)

deb=$(find "$out" -maxdepth 1 -name 'ferrowick-config_*_amd64.deb' -newer "$out/CMakeCache.txt" | head -n 1)
[[ -n "$deb" ]] || { echo "package.sh: cpack made no package" >&2; exit 1; }
cp "$deb" build/
deb=build/$(basename "$deb")
echo "$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
# Errors fail the build; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
