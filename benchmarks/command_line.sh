#!/usr/bin/env bash
# Command-line mode without a display, writing a name into a 1 KB file,
# against `git config --file FILE player.name NAME` (a small tool doing the
# same kind of edit). Instructions are counted with callgrind, which does not
# depend on what else the machine is doing; wall times with hyperfine, with
# fsync neutralised by eatmydata for both (git does not flush a config file;
# the editor must). Then the same run on a
# 64 MB file against the floor of a rewrite, by time and peak memory (see
# below). A comparison whose tool is missing is skipped.
# Usage: benchmarks/command_line.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source benchmarks/sample_files.sh
build=${1:-build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/ferrowick-config" "$work/"
write_sample_files
# The same entries as git spells them (no "_", no leading digit, LF line ends).
tr -d '\r' <"$work/config.cfg" | sed 's/_/-/g; s/^3dsound/sound3d/' >"$work/git.cfg"
echo "configuration file: $(stat -c %s "$work/config.cfg") bytes"

# No display: the display-free front end.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
editor=("$work/ferrowick-config" Taro)
git=(git config --file "$work/git.cfg" player.name Taro)

if command -v valgrind >/dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      awk '/Collected/ { print $NF }'
  }
  e=$(instructions "${editor[@]}")
  if command -v git >/dev/null; then
    g=$(instructions "${git[@]}")
    awk -v e="$e" -v g="$g" 'BEGIN { printf "instructions: editor %d, git config %d, editor / git %.2f\n", e, g, e / g }'
  else
    echo "git not found: the comparison with git config is skipped"
  fi
else
  echo "valgrind not found: instruction counts skipped"
fi

if ! command -v hyperfine >/dev/null || ! command -v eatmydata >/dev/null; then
  apt-get install -y -qq hyperfine eatmydata >/dev/null 2>&1 || true
fi
if command -v hyperfine >/dev/null && command -v eatmydata >/dev/null; then
  commands=(-n editor "eatmydata ${editor[*]}")
  command -v git >/dev/null && commands+=(-n git-config "eatmydata ${git[*]}")
  hyperfine -N --warmup 10 --runs 200 --export-csv "$work/result.csv" "${commands[@]}" >/dev/null 2>&1
  # Columns: command,mean,stddev,median,user,system,min,max (seconds).
  awk -F, 'NR > 1 { printf "wall time (fsync neutralised): %s median %.2f ms\n", $1, $4 * 1000 }' "$work/result.csv"
else
  echo "hyperfine or eatmydata not found: wall times skipped"
fi

# At 64 MB, against the floor of a rewrite: what ini_benchmark counts as the
# bare cost of reading and rewriting the file (read it whole, respace every
# line), done by a bare process that then writes the bytes back over the file
# (rewrite_floor, no fsync). Both rewrite the same game-shaped file, put back
# before every run; fsync is neutralised for both. Wall times depend on what
# else the machine runs; the processor time (user + system) much less. The
# editor asks for large pages behind its large buffers (platform/large_buffers.h),
# the floor as ini_benchmark measures it does not: the floor is run a second
# time with glibc asking for them too, to show what the pages alone are worth.
large=$work/large
mkdir "$large"
cp "$build/ferrowick-config" "$large/"
"$build/rewrite_floor" --make "$large/pristine.cfg" $((64 << 20))
printf '[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$large/config.cfg" \
  > "$large/ferrowick-config.ini"
echo "large configuration file: $(stat -c %s "$large/pristine.cfg") bytes"
restore=(cp "$large/pristine.cfg" "$large/config.cfg")
editor=("$large/ferrowick-config" Taro)
floor=("$build/rewrite_floor" "$large/config.cfg")
floorLargePages=(env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "${floor[@]}")

if command -v hyperfine >/dev/null && command -v eatmydata >/dev/null; then
  hyperfine -N --warmup 3 --runs 30 --prepare "${restore[*]}" --export-csv "$work/large.csv" \
    -n editor "eatmydata ${editor[*]}" -n floor "eatmydata ${floor[*]}" \
    -n floor-large-pages "eatmydata ${floorLargePages[*]}" >/dev/null 2>&1
  awk -F, 'NR > 1 { wall[$1] = $4 * 1000; cpu[$1] = ($5 + $6) * 1000 }
    END {
      printf "64 MB wall time (fsync neutralised): editor median %.0f ms, floor %.0f ms, ratio %.2f;" \
        " floor with large pages %.0f ms, ratio %.2f\n", wall["editor"], wall["floor"],
        wall["editor"] / wall["floor"], wall["floor-large-pages"], wall["editor"] / wall["floor-large-pages"]
      printf "64 MB processor time (user + system): editor mean %.0f ms, floor %.0f ms, ratio %.2f;" \
        " floor with large pages %.0f ms, ratio %.2f\n", cpu["editor"], cpu["floor"],
        cpu["editor"] / cpu["floor"], cpu["floor-large-pages"], cpu["editor"] / cpu["floor-large-pages"]
    }' "$work/large.csv"
else
  echo "hyperfine or eatmydata not found: 64 MB times skipped"
fi
if [[ -x /usr/bin/time ]] && command -v eatmydata >/dev/null; then
  peak() {
    "${restore[@]}"
    /usr/bin/time -v eatmydata "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }'
  }
  e=$(peak "${editor[@]}")
  f=$(peak "${floor[@]}")
  awk -v e="$e" -v f="$f" -v size="$(stat -c %s "$large/pristine.cfg")" \
    'BEGIN { printf "64 MB peak memory: editor %.0f MB (%.2fx file), floor %.0f MB (%.2fx file)\n",
             e / 1024, e * 1024 / size, f / 1024, f * 1024 / size }'
else
  echo "/usr/bin/time or eatmydata not found: peak memory skipped"
fi
