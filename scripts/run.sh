#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build build --target ferrowick-config
exec ./build/ferrowick-config "$@"
