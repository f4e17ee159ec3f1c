#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows build for people to install:
#   dist/Zelk_Phaser-<version>-win64.zip, holding one folder Zelk_Phaser-<version>-win64/
#   with the bundle Zelk_Phaser.vst3/ (module info included), the factory presets in
#   VST3 Presets/<vendor>/<plug-in name>/, INSTALL.txt, which says where each goes,
#   and LICENSE.txt, the licence (the GPL version 3) the plug-in comes under;
#   dist/Zelk_Phaser-<version>-win64-setup.exe, the installer, which puts the same
#   files there itself (tools/windows/installer.nsi, built with makensis).
# Builds first with tools/build-windows.sh unless NO_BUILD=1. BUILD_DIR (build-win)
# and DIST_DIR (dist) name other folders.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-win}
dist=${DIST_DIR:-dist}
if [ "${NO_BUILD:-0}" != "1" ]; then
  tools/build-windows.sh
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
bundle=$build/Zelk_Phaser.vst3
for file in "$bundle/Contents/x86_64-win/Zelk_Phaser.vst3" "$bundle/Contents/Resources/moduleinfo.json"; do
  if [ ! -f "$file" ]; then
    echo "package-windows: $file is missing; run tools/build-windows.sh" >&2
    exit 1
  fi
done
# The build writes the presets as <vendor>/<plug-in name>/*.vstpreset.
shopt -s nullglob
presets=("$build"/presets/*/*/*.vstpreset)
if [ -z "$version" ] || [ ${#presets[@]} -eq 0 ]; then
  echo "package-windows: no version or no presets in $build" >&2
  exit 1
fi
plugin_dir=$(dirname "${presets[0]}")
plugin=$(basename "$plugin_dir")
vendor=$(basename "$(dirname "$plugin_dir")")

# The installer's version resource carries the texts of the module's: the
# header the build generated from the project's version and vendor.
header=$(cd "$build" && pwd)/source/generated/version.h
[ -f "$header" ] || { echo "package-windows: $header is missing; run tools/build-windows.sh" >&2; exit 1; }
header_text () {
  sed -n "s/^#define $1 \"\(.*\)\"\$/\1/p" "$header"
}
# A "$" would start one of makensis's variables in the installer's list of
# presets; Windows allows no '"' in a file name.
for preset in "${presets[@]}"; do
  if [[ "$(basename "$preset")" == *'$'* ]]; then
    echo "package-windows: the installer cannot name the preset \"$(basename "$preset")\" (no \"\$\" in preset names)" >&2
    exit 1
  fi
done
if ! command -v makensis >/dev/null; then
  echo "package-windows: makensis is missing (Debian package nsis; tools/setup.sh)" >&2
  exit 1
fi

name=Zelk_Phaser-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/VST3 Presets"
cp -r "$bundle" "$stage/$name/"
cp -r "$build/presets/." "$stage/$name/VST3 Presets/"

# Windows line ends, for Notepad.
sed 's/$/\r/' > "$stage/$name/INSTALL.txt" <<TEXT
$plugin $version for 64-bit Windows
$(printf '%*s' $((${#plugin} + ${#version} + 20)) '' | tr ' ' '=')

Zelk_Phaser.vst3
  The plug-in. Copy this whole folder, as it is, into the folder where VST 3
  hosts look for plug-ins, then let your host scan for new plug-ins:
    for you alone:   %LOCALAPPDATA%\\Programs\\Common\\VST3
                     (C:\\Users\\<you>\\AppData\\Local\\Programs\\Common\\VST3)
    for all users:   C:\\Program Files\\Common Files\\VST3   (needs administrator rights)

VST3 Presets\\$vendor\\$plugin
  The factory presets. Copy the folder "$vendor" into the folder where VST 3
  hosts look for presets, so that the presets end up in
  ...\\VST3 Presets\\$vendor\\$plugin\\:
    for you alone:   your Documents folder, in "VST3 Presets"
                     (C:\\Users\\<you>\\Documents\\VST3 Presets)
    for all users:   %PROGRAMDATA%\\VST3 Presets   (C:\\ProgramData\\VST3 Presets)
  Hosts then offer them among the plug-in's presets.

LICENSE.txt
  $plugin is free software under the GNU General Public License, version 3 or
  later; this is the licence's text.
TEXT
sed 's/$/\r/' LICENSE > "$stage/$name/LICENSE.txt"

mkdir -p "$dist"
zip_path=$(cd "$dist" && pwd)/$name.zip
rm -f "$zip_path"
(cd "$stage" && zip -q -r -X "$zip_path" "$name")
echo "Wrote $dist/$name.zip"

# The installer (tools/windows/installer.nsi), staged in setup/.
setup=$stage/setup
mkdir -p "$setup/presets"
cp -r "$bundle" "$setup/"
cp "$plugin_dir"/*.vstpreset "$setup/presets/"
sed 's/$/\r/' LICENSE > "$setup/LICENSE.txt"
sed 's/$/\r/' > "$setup/README.txt" <<TEXT
$plugin $version for 64-bit Windows
$(printf '%*s' $((${#plugin} + ${#version} + 20)) '' | tr ' ' '=')

A stereo phaser as a VST 3 plug-in, by $vendor ($(header_text stringCompanyWeb)).

Where the installer put it:
  the plug-in        Zelk_Phaser.vst3 in the VST 3 folder chosen when installing,
                     normally C:\\Program Files\\Common Files\\VST3
  factory presets    C:\\ProgramData\\VST3 Presets\\$vendor\\$plugin
  this read-me, the licence and the uninstaller: in this folder

Let your host scan for new plug-ins; it then offers the factory presets among
the plug-in's own. Presets you save into that preset folder are yours: installing
a new version or uninstalling $plugin leaves them there.

To remove $plugin, choose it under "Installed apps" ("Add or remove programs")
in Windows's settings, or run Uninstall.exe in this folder.

$plugin is free software: you can redistribute it and modify it under the terms
of the GNU General Public License, version 3 or (at your option) any later
version, in LICENSE.txt.
TEXT
# One line per factory preset, read by makensis as UTF-8.
for preset in "$setup"/presets/*.vstpreset; do
  printf '!insertmacro FactoryPreset "%s"\n' "$(basename "$preset")"
done > "$setup/presets.nsh"
size_kb=$(find "$setup" -type f ! -name presets.nsh -printf '%s\n' | awk '{ n += $1 } END { print int((n + 1023) / 1024) }')
setup_path=$(cd "$dist" && pwd)/$name-setup.exe
rm -f "$setup_path"
script=$PWD/tools/windows/installer.nsi
(cd "$setup" && makensis -V2 -INPUTCHARSET UTF8 -NOCD \
  -DVERSION="$version" \
  -DVERSION4="$version.$(header_text BUILD_NUMBER_STR)" \
  -DVENDOR="$vendor" -DPRODUCT="$plugin" \
  -DCOPYRIGHT="$(header_text stringLegalCopyright)" -DURL="$(header_text stringCompanyWeb)" \
  -DSIZE_KB="$size_kb" -DOUTFILE="$setup_path" \
  "$script")
echo "Wrote $dist/$name-setup.exe"
