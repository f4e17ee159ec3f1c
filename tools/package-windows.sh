#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows build for people to install:
#   dist/Zelk_Phaser-<version>-win64.zip, holding one folder Zelk_Phaser-<version>-win64/
#   with the bundle Zelk_Phaser.vst3/ (module info included), the factory presets in
#   VST3 Presets/<vendor>/<plug-in name>/, INSTALL.txt, which says where each goes,
#   and LICENSE.txt, the licence (the GPL version 3) the plug-in comes under.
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
