#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package dist/zelk-phaser_<version>_amd64.deb from the Linux
# build, with Debian's own tools:
#   /usr/lib/vst3/Zelk_Phaser.vst3/                     the bundle
#   /usr/share/vst3/presets/Morvane Soft/zelk Phaser/   factory presets, when
#                                                       the build has made them
#   /usr/bin/zelk-host                                  our command-line host
#   /usr/share/doc/zelk-phaser/                         copyright, changelog
# The dependencies are what dpkg-shlibdeps finds in the built files. Lintian
# checks the package when it is installed (tools/setup.sh installs it).
#
#   tools/package-deb.sh [--no-build] [--require-lintian] [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR is build/ and OUT_DIR dist/ unless given. --no-build packages what
# BUILD_DIR holds as it is; --require-lintian fails when lintian is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_first=1
require_lintian=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build_first=0 ;;
    --require-lintian) require_lintian=1 ;;
    -*) echo "usage: $0 [--no-build] [--require-lintian] [BUILD_DIR [OUT_DIR]]" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
build=$(realpath -m "${1:-build}")
dist=$(realpath -m "${2:-dist}")

package=zelk-phaser
arch=$(dpkg --print-architecture)
[ "$arch" = amd64 ] || { echo "package-deb: the bundle is built for x86_64 only, not $arch" >&2; exit 1; }

if [ $build_first = 1 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target zelk-installable -j "$(nproc)"
fi
[ -f "$build/Zelk_Phaser.vst3/Contents/x86_64-linux/Zelk_Phaser.so" ] && [ -x "$build/tools/zelk-host" ] ||
  { echo "package-deb: no Linux bundle and zelk-host in $build" >&2; exit 1; }
# Version and vendor as the build has them (CMakeLists.txt).
cached () { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
vendor=$(cached ZELK_VENDOR)
[ -n "$version" ] && [ -n "$vendor" ] ||
  { echo "package-deb: no project version or vendor in $build/CMakeCache.txt" >&2; exit 1; }
maintainer="$vendor <$(cached ZELK_VENDOR_EMAIL)>"
homepage=$(cached ZELK_VENDOR_URL)

# Dates in the package follow the last commit, so the same sources give the
# same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

# The staging tree as debhelper lays it out, so dpkg-shlibdeps finds it.
work=$build/deb
root=$work/debian/$package
rm -rf "$work"
mkdir -p "$root/DEBIAN" "$dist"

bundle_dir=$root/usr/lib/vst3
mkdir -p "$bundle_dir"
cp -r "$build/Zelk_Phaser.vst3" "$bundle_dir/"
install -D "$build/tools/zelk-host" "$root/usr/bin/zelk-host"

presets=("$build"/presets/*.vstpreset)
if [ -e "${presets[0]}" ]; then
  # Where VST 3 hosts on Linux look for factory presets shared by all users.
  preset_dir="$root/usr/share/vst3/presets/$vendor/zelk Phaser"
  mkdir -p "$preset_dir"
  cp "${presets[@]}" "$preset_dir/"
fi

# Stripped as Debian strips (dh_strip), without the symbol tables.
strip --strip-unneeded --remove-section=.comment --remove-section=.note \
  "$bundle_dir/Zelk_Phaser.vst3/Contents/x86_64-linux/Zelk_Phaser.so"
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/zelk-host"

doc=$root/usr/share/doc/$package
mkdir -p "$doc"
cp tools/debian/copyright "$doc/copyright"
{
  echo "$package ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- $maintainer  $(date -R -u -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.gz"

install -D -m 0644 tools/debian/lintian-overrides "$root/usr/share/lintian/overrides/$package"

# zelk-host's manual page, from its own help texts.
man=$root/usr/share/man/man1
mkdir -p "$man"
tools/debian/zelk-host-man.sh "$root/usr/bin/zelk-host" "$version" | gzip -9n >"$man/zelk-host.1.gz"

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/zelk-host"

# The runtime dependencies, read from the module and the tool.
mkdir -p "$work/debian"
cat >"$work/debian/control" <<EOF
Source: $package
Maintainer: $maintainer

Package: $package
Architecture: $arch
EOF
depends=$(cd "$work" && dpkg-shlibdeps -O \
  "$root/usr/lib/vst3/Zelk_Phaser.vst3/Contents/x86_64-linux/Zelk_Phaser.so" \
  "$root/usr/bin/zelk-host" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/md5sums"

cat >"$root/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: sound
Priority: optional
Homepage: $homepage
Description: stereo phaser VST 3 plug-in
 zelk Phaser sweeps six all-pass stages per channel, inside a feedback loop,
 with one LFO whose right-channel phase leads the left, and mixes the result
 with the dry signal.
 .
 The package installs the plug-in where Linux VST 3 hosts such as Ardour look
 for it, and zelk-host, a small command-line host that shows the plug-in's
 class records and renders audio files through it.
EOF

find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$dist/${package}_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "package-deb: $deb"
dpkg-deb --field "$deb" Depends | sed 's/^/package-deb: Depends: /'

if command -v lintian >/dev/null; then
  # Errors and warnings fail; informational tags are shown. Lintian warns when
  # it runs as root, which is how CI containers run it.
  lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2)
  echo "package-deb: lintian passed"
elif [ $require_lintian = 1 ]; then
  echo "package-deb: lintian is not installed (tools/setup.sh installs it)" >&2
  exit 1
else
  echo "package-deb: lintian is not installed; the package is not checked" >&2
fi
