#!/usr/bin/env bash
# Builds the portable download for any x86-64 Linux (run as root on Debian 12,
# from the checkout): build/ferrowick-config-<version>-linux-x86_64.tar.gz, one
# folder that runs from wherever it is unpacked, without installing anything.
# It holds the two programs, Qt and every library they need but the system's
# (the C library, the C++ runtime and the GL dispatch libraries, listed in its
# README.txt), the Qt plugins the window loads, a Japanese face, the desktop
# entry with scripts that add it to the user's menu, and the licences.
# Every bundled file finds the libraries beside it through its run path
# ($ORIGIN): nothing is set in the environment, so programs started from the
# editor see the system as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and bundling needs: a clean Debian 12 machine has none of it.
packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev binutils patchelf
  qt6-base-dev libgl-dev libfontconfig-dev libx11-dev libxcursor1
  fonts-ipafont-gothic qt6-translations-l10n icu-devtools
)
source "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh"
install_missing "${packages[@]}"

version=$(dpkg-parsechangelog -S Version)
name="ferrowick-config-$version-linux-x86_64"
build=build/portable-build
stage_root=build/portable
stage="$stage_root/$name"
archive="build/$name.tar.gz"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)

# A Release build of its own with Debian's hardened flags, as the package has.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXXFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
LDFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROWICK_PORTABLE=ON \
  -DFERROWICK_BUILD_TESTS=OFF -DFERROWICK_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target ferrowick-config ferrowick-config-window

rm -rf "$stage_root"
mkdir -p "$stage"/{lib,fonts,licenses,translations,plugins/platforms,plugins/platforminputcontexts}

# The programs, beside each other: the one the user starts hands over to the
# window program found beside it, whose qt.conf points Qt at the bundle.
install -m 755 -s "$build/ferrowick-config" "$build/ferrowick-config-window" "$stage/"
cat >"$stage/qt.conf" <<'EOF'
[Paths]
Prefix = .
Plugins = plugins
Translations = translations
EOF

# The plugins the window loads: the X11 platform (which also serves XWayland)
# and the input methods: compose sequences and IBus, with which Japanese is
# typed on most desktops. Image formats are left out: the icons are PNG,
# which Qt reads itself.
install -m 644 "$qt_plugins/platforms/libqxcb.so" "$stage/plugins/platforms/"
install -m 644 "$qt_plugins/platforminputcontexts/libcomposeplatforminputcontextplugin.so" \
  "$qt_plugins/platforminputcontexts/libibusplatforminputcontextplugin.so" "$stage/plugins/platforminputcontexts/"
install -m 644 "$qt_translations"/qtbase_*.qm "$stage/translations/"

# The libraries that stay the system's: the C library (libc6, its gconv
# modules included), the C++ runtime, and the GL dispatch libraries, which
# load the graphics driver's own (Qt's GUI library links them; the window
# never draws with GL).
system_library='^(libc|libm|libpthread|libdl|librt|libresolv|libutil|ld-linux-x86-64)\.so|^(libstdc\+\+|libgcc_s)\.so|^(libEGL|libGLX|libOpenGL|libGLdispatch)\.so'
printf '%s\n' "$system_library" >"$stage_root/system-libraries.regex"

# The X cursor library Qt opens by name when it needs the cursor theme; the
# rest is what the loader would pull in.
roots=("$stage/ferrowick-config-window" "$stage"/plugins/*/*.so "$(ldconfig -p | awk '/libXcursor\.so\.1 .*x86-64/ {print $NF; exit}')")
declare -A bundled=()
while read -r soname path; do
  [[ $soname =~ $system_library ]] && continue
  bundled[$soname]=$path
done < <(for f in "${roots[@]}"; do ldd "$f"; done | awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}' | sort -u)
bundled[libXcursor.so.1]=${roots[-1]}
for soname in "${!bundled[@]}"; do
  install -m 644 "${bundled[$soname]}" "$stage/lib/$soname"
done

# ICU's data library is 30 MB, most of it names of languages, currencies and
# time zones in every language, break dictionaries and converters, which the
# editor never asks for: Qt asks ICU only to collate (the open dialog sorts
# names) and for case and IDNA rules. The bundled one holds the root collation
# and the property and normalisation data, under the same name and symbol.
icu_data=$(cd "$stage/lib" && ls libicudata.so.* 2>/dev/null || true)
if [[ -n $icu_data ]]; then
  icu_version=${icu_data#libicudata.so.}
  icu_work=$(mktemp -d)
  objcopy -O binary --only-section=.rodata "${bundled[$icu_data]}" "$icu_work/full.dat"
  # The section holds the data alone, from its first byte, for as long as the symbol says.
  read -r icu_offset icu_size < <(readelf -Ws --dyn-syms "${bundled[$icu_data]}" |
    awk -v s="icudt${icu_version}_dat" '$8 == s {print $2, $3; exit}')
  rodata=$(readelf -SW "${bundled[$icu_data]}" | awk '$2 == ".rodata" {print $4; exit}')
  tail -c +$((0x$icu_offset - 0x$rodata + 1)) "$icu_work/full.dat" | head -c $((icu_size)) \
    >"$icu_work/icudt${icu_version}l.dat"
  icupkg -l "$icu_work/icudt${icu_version}l.dat" |
    grep -vE '^(root|pool|res_index)\.res$|^coll/(root|res_index)\.res$|^coll/ucadata\.icu$|^[^/]*\.(icu|nrm|spp|cfu)$' \
      >"$icu_work/unused.txt"
  mkdir "$icu_work/kept"
  icupkg -r "$icu_work/unused.txt" "$icu_work/icudt${icu_version}l.dat" "$icu_work/kept/icudt${icu_version}l.dat"
  (cd "$icu_work/kept" && genccode -a gcc -e "icudt$icu_version" "icudt${icu_version}l.dat" >/dev/null)
  gcc -c "$icu_work/kept/icudt${icu_version}l_dat.S" -o "$icu_work/data.o"
  gcc -shared -nostdlib -Wl,-soname,"$icu_data" -Wl,-z,noexecstack -o "$stage/lib/$icu_data" "$icu_work/data.o"
  rm -rf "$icu_work"
fi

# Each bundled file looks for its libraries in lib/ first: the run path of an
# executable serves only the libraries it names itself, so every library
# carries its own. Everything is stripped.
strip --strip-unneeded "$stage"/lib/*.so* "$stage"/plugins/*/*.so
for f in "$stage"/lib/*.so*; do patchelf --set-rpath '$ORIGIN' "$f"; done
for f in "$stage"/plugins/*/*.so; do patchelf --set-rpath '$ORIGIN/../../lib' "$f"; done
patchelf --set-rpath '$ORIGIN/lib' "$stage/ferrowick-config-window"

# Every bundled library must resolve inside the bundle.
for f in "$stage/ferrowick-config-window" "$stage"/plugins/*/*.so "$stage"/lib/*.so*; do
  ldd "$f" | awk -v stage="$(realpath "$stage")" -v sys="$system_library" -v file="$f" '
    $2 == "=>" && !($1 ~ sys) && index($3, stage "/") != 1 {
      print "package-portable.sh: " file " takes " $1 " from " $3 > "/dev/stderr"; bad = 1 }
    $2 == "=>" && $3 == "not" { print "package-portable.sh: " file " misses " $1 > "/dev/stderr"; bad = 1 }
    END { exit bad }'
done
if extra=$(ldd "$stage/ferrowick-config" | awk '$2 == "=>" {print $1}' | grep -Ev "$system_library"); then
  echo "package-portable.sh: ferrowick-config needs more than the C library:" $extra >&2
  exit 1
fi

# The Japanese face for systems without one, and a font configuration used
# only where the system has none at all (qt/run_editor.cpp).
install -m 644 /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$stage/fonts/"
cat >"$stage/fonts/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- Read only on a system that has no font configuration of its own. -->
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family><family>IPAPGothic</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family><family>IPAPGothic</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family><family>IPAGothic</family></prefer></alias>
</fontconfig>
EOF

# The desktop entry and icons as the package installs them; the scripts copy
# them into the user's menu with this folder's path.
mkdir -p "$stage/share/applications" "$stage/share/icons/hicolor/scalable/apps"
install -m 644 data/org.ferrowick.configeditor.desktop "$stage/share/applications/"
install -m 644 data/ferrowick-config.svg "$stage/share/icons/hicolor/scalable/apps/"
for size in 16 24 32 48 64 128 256; do
  install -D -m 644 "data/icons/ferrowick-config-$size.png" \
    "$stage/share/icons/hicolor/${size}x${size}/apps/ferrowick-config.png"
done
install -m 755 data/portable/install-menu-entry.sh data/portable/uninstall-menu-entry.sh "$stage/"

# Licences: the editor's, and each bundled file's Debian copyright file with
# the common licence texts they point to.
install -m 644 LICENSE "$stage/licenses/ferrowick-config.LICENSE"
# dpkg knows a file by the path its package ships, /lib or /usr/lib.
owner() {
  local real
  real=$(realpath "$1")
  for candidate in "$real" "$1" "${real#/usr}" "/usr${real}"; do
    dpkg -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1 && return
  done
  echo "package-portable.sh: no package owns $1" >&2
  return 1
}
declare -A packages_of=()
for path in "${bundled[@]}" /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf \
  "$qt_plugins/platforms/libqxcb.so" "$qt_plugins/platforminputcontexts/libibusplatforminputcontextplugin.so" \
  "$qt_translations/qtbase_ja.qm"; do
  packages_of[$(owner "$path")]=1
done
for pkg in "${!packages_of[@]}"; do
  install -m 644 "/usr/share/doc/$pkg/copyright" "$stage/licenses/$pkg.copyright"
done
for text in $(grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$stage"/licenses/*.copyright | sort -u) \
  /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3; do
  [[ -f $text ]] && install -m 644 "$text" "$stage/licenses/$(basename "$text")"
done

# What the bundle asks of the system, for README.txt.
elf_files=("$stage/ferrowick-config" "$stage/ferrowick-config-window" "$stage"/lib/*.so* "$stage"/plugins/*/*.so)
highest() { objdump -T "${elf_files[@]}" 2>/dev/null | grep -o "$1[0-9.]*" | sed "s/^$1//" | sort -uV | tail -n1; }
glibc=$(highest GLIBC_)
glibcxx=$(highest GLIBCXX_)
system_needed=$(for f in "${elf_files[@]}"; do objdump -p "$f" | awk '/NEEDED/ {print $2}'; done | sort -u |
  grep -E "$system_library" | tr '\n' ' ')
sed -e "s/@VERSION@/$version/g" -e "s/@GLIBC@/$glibc/g" -e "s/@GLIBCXX@/$glibcxx/g" \
  -e "s/@SYSTEM_LIBRARIES@/$system_needed/g" \
  -e "s/@BUNDLED_PACKAGES@/$(printf '%s\n' "${!packages_of[@]}" | sort | tr '\n' ' ')/g" \
  data/portable/README.txt.in >"$stage/README.txt"

chmod -R u=rwX,go=rX "$stage"
tar -C "$stage_root" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$(dpkg-parsechangelog -S Timestamp)" \
  -cf - "$name" | gzip -9n >"$archive"
echo "$archive"
echo "compressed: $(du -k "$archive" | cut -f1) KiB, unpacked: $(du -sk "$stage" | cut -f1) KiB"
echo "needs glibc $glibc (GLIBC_$glibc) and libstdc++ with GLIBCXX_$glibcxx; system libraries: $system_needed"
