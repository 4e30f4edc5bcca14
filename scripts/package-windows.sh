#!/usr/bin/env bash
# Builds the Windows executable (scripts/build-windows.sh) and packs the release
# archive build-windows/ferrowick-config-<version>-windows-x64.zip with CPack: the
# stripped executable and README.txt on use and licence, in one folder.
# build-windows/ferrowick-config.exe stays unstripped: its symbols turn the
# offsets of an error report back into functions.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
cd build-windows
output=$(cpack -G ZIP)
zip=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
[[ -f $zip ]] || { echo "package-windows.sh: cpack made no archive: $output" >&2; exit 1; }
echo "$zip"
