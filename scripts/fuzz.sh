#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with the address and
# undefined-behaviour sanitizers, the fuzz preset) and runs each for SECONDS
# (default 60) on a copy of its corpus in tests/fuzz/corpus/. Fails on any
# crash, sanitizer report or broken invariant, keeping the input that caused
# it in build-fuzz/runs/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi

bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build build-fuzz
# The committed corpus first: each input once.
ctest --test-dir build-fuzz --output-on-failure

failed=()
for corpus in tests/fuzz/corpus/*/; do
  target="$(basename "$corpus")"
  run="build-fuzz/runs/$target"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  cp "$corpus"* "$run/corpus/"
  # New inputs go into the copy, findings beside it; the committed corpus stays as it is.
  if build-fuzz/tests/fuzz/"${target}_fuzzer" -max_total_time="$seconds" -timeout=30 \
      -artifact_prefix="$run/" "$run/corpus" >"$run/log" 2>&1; then
    echo "fuzz $target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$run/log" | tail -1)s," \
      "$(find "$run/corpus" -type f | wc -l) inputs in the corpus"
  else
    tail -n 60 "$run/log"
    echo "fuzz $target: FAILED, see $run/log and the input saved in $run/" >&2
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz targets failed: ${failed[*]}" >&2
  exit 1
fi
