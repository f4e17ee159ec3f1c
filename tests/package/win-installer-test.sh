#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows installer under Wine in a throw-away prefix, the way a person
# or a deployment tool does, silently: install, check the files against the
# build and load the installed module through zelk-host.exe, install again over
# it (repair, with leftovers of an older version planted in the bundle and in
# the preset list), move it to another folder with /D=, and uninstall through
# the command Add/Remove Programs would run. The user's own preset and another
# plug-in beside ours must survive all of it; nothing of ours may stay. With an
# X display, an install while zelk-host.exe's editor holds the module must stop
# and leave the bundle whole.
#
#   win-installer-test.sh SETUP VERSION ZELK-HOST.EXE BUNDLE PRESETS WINDRES WINE WINESERVER WORKDIR ENV...
#
# BUNDLE and PRESETS are the build's bundle and preset folder (presets/ with
# <vendor>/<plug-in>/ inside); WINDRES reads the installer's version resource;
# ENV... is the command that sets Wine's environment (env ...), to which the
# throw-away prefix is added.
set -uo pipefail

if [ $# -lt 10 ]; then
  echo "usage: $0 SETUP VERSION ZELK-HOST.EXE BUNDLE PRESETS WINDRES WINE WINESERVER WORKDIR ENV..." >&2
  exit 2
fi
setup=$1 version=$2 host=$3 bundle=$4 presets="$5/Morvane Soft/zelk Phaser" windres=$6
wine=$7 wineserver=$8 work=$9
shift 9
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
prefix=$work/prefix
# With an X display (tests/wine-xvfb.sh run ...) the whole prefix lives on it,
# so that a host's editor can hold the module loaded.
display=${DISPLAY:-}
wine_env=("$@" "WINEPREFIX=$prefix")
[ -n "$display" ] && wine_env+=("DISPLAY=$display")

failures=0
failed () {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
finish () {
  if [ $failures -ne 0 ]; then
    "${wine_env[@]}" "$wineserver" -k 2>/dev/null
    echo "installer test: $failures failures (files in $work)"
    exit 1
  fi
}
run () {
  "${wine_env[@]}" "$wine" "$@"
}
# The registry key's values as "name=value" lines; fails when there is no key.
reg_values () {
  run reg query "$1" /reg:64 >"$work/reg.txt" 2>&1 || return 1
  tr -d '\r' <"$work/reg.txt" | sed -n 's/^    \(.*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p; s/^    \(.*\)    REG_[A-Z_]*$/\1=/p'
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane Soft zelk Phaser'
product_key='HKLM\Software\Morvane Soft\zelk Phaser'
drive_c=$prefix/drive_c
vst3=$drive_c/Program\ Files/Common\ Files/VST3
preset_dir=$drive_c/ProgramData/VST3\ Presets/Morvane\ Soft/zelk\ Phaser
program=$drive_c/Program\ Files/Morvane\ Soft/zelk\ Phaser

[ -f "$setup" ] || { echo "FAILED: no installer $setup"; exit 1; }
[ -f "$presets/Resonant Jet.vstpreset" ] || { echo "FAILED: no factory presets in $presets"; exit 1; }

# The file properties Windows shows: product, vendor and version.
"$windres" -i "$setup" -O rc >"$work/setup.rc" 2>&1 || failed "windres cannot read the installer: $(cat "$work/setup.rc")"
IFS=. read -r major minor release <<<"$version"
for line in "FILEVERSION $major, $minor, $release, 0" "PRODUCTVERSION $major, $minor, $release, 0" \
            'VALUE "ProductName", "zelk Phaser"' 'VALUE "CompanyName", "Morvane Soft"' \
            "VALUE \"ProductVersion\", \"$version\"" "VALUE \"FileVersion\", \"$version\""; do
  grep -qF "$line" "$work/setup.rc" || failed "the installer's version resource has no $line"
done

run wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; failed "wineboot -i"; finish; }

# The installed files are exactly the build's; only the factory presets are in
# the preset folder.
check_installed () {
  local where=$1 name=$2
  diff -r "$bundle" "$where/Zelk_Phaser.vst3" >"$work/diff.txt" 2>&1 ||
    failed "$name: the installed bundle differs from the build's: $(head -n 5 "$work/diff.txt")"
  for preset in "$presets"/*.vstpreset; do
    cmp -s "$preset" "$preset_dir/$(basename "$preset")" || failed "$name: $(basename "$preset") is not installed as built"
  done
  for f in LICENSE.txt README.txt Uninstall.exe; do
    [ -f "$program/$f" ] || failed "$name: $f is not in the program folder"
  done
}

# 1. A silent install.
run "$setup" /S >"$work/install.log" 2>&1 || failed "the silent install ends with status $?: $(cat "$work/install.log")"
check_installed "$vst3" install
[ "$(find "$preset_dir" -type f | wc -l)" = "$(find "$presets" -name '*.vstpreset' | wc -l)" ] ||
  failed "the preset folder holds more than the factory presets: $(ls "$preset_dir")"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$program/LICENSE.txt" || failed "LICENSE.txt is not the licence"
grep -q $'\r$' "$program/README.txt" || failed "README.txt has no Windows line ends"

# The installed module as a host loads it, with the installed presets.
run "$host" info 'C:\Program Files\Common Files\VST3\Zelk_Phaser.vst3' \
  'C:\ProgramData\VST3 Presets\Morvane Soft\zelk Phaser' >"$work/info.raw" 2>&1
status=$?
tr -d '\r' <"$work/info.raw" >"$work/info.txt"
[ $status -eq 0 ] || failed "zelk-host info on the installed bundle ends with status $status: $(cat "$work/info.txt")"
preset_count=$(find "$presets" -name '*.vstpreset' | wc -l)
for line in 'vendor:  Morvane Soft' 'classes: 2' '  name:          zelk Phaser' "  version:       $version.0" \
            "presets in C:\\ProgramData\\VST3 Presets\\Morvane Soft\\zelk Phaser: $preset_count"; do
  grep -qxF "$line" "$work/info.txt" || failed "zelk-host info shows no line \"$line\""
done
grep -qi '^module: .*C:\\Program Files\\Common Files\\VST3\\Zelk_Phaser.vst3' "$work/info.txt" ||
  failed "zelk-host did not load the installed module: $(grep '^module' "$work/info.txt")"

# Registered for Add/Remove Programs, in the 64-bit registry.
reg_values "$uninstall_key" >"$work/uninstall.txt" || failed "no uninstall key: $(cat "$work/reg.txt")"
for line in 'DisplayName=zelk Phaser' 'Publisher=Morvane Soft' "DisplayVersion=$version" \
            'UninstallString="C:\Program Files\Morvane Soft\zelk Phaser\Uninstall.exe"' \
            'QuietUninstallString="C:\Program Files\Morvane Soft\zelk Phaser\Uninstall.exe" /S'; do
  grep -qxF "$line" "$work/uninstall.txt" || failed "the uninstall key has no $line"
done
# The size shown is that of the files installed, the uninstaller aside.
size=$(sed -n 's/^EstimatedSize=//p' "$work/uninstall.txt")
installed=$(find "$vst3/Zelk_Phaser.vst3" "$preset_dir" "$program/LICENSE.txt" "$program/README.txt" -type f -printf '%s\n' |
            awk '{ n += $1 } END { print int((n + 1023) / 1024) }')
if [ -z "$size" ] || [ $((size)) -ne "$installed" ]; then
  failed "EstimatedSize is $size, the files installed take $installed KB"
fi
run reg query "$uninstall_key" /reg:32 >/dev/null 2>&1 && failed "the uninstall key is in the 32-bit registry"
finish

# While a host has the module loaded, an install stops with an error before it
# deletes anything.
if [ -n "$display" ]; then
  run "$host" editor 'C:\Program Files\Common Files\VST3\Zelk_Phaser.vst3' >"$work/editor.log" 2>&1 &
  editor=$!
  tries=0
  until grep -q '^editor open' "$work/editor.log"; do
    tries=$((tries + 1))
    if ! kill -0 $editor 2>/dev/null || [ $tries -gt 3000 ]; then
      failed "zelk-host editor did not open the installed bundle: $(cat "$work/editor.log")"
      break
    fi
    sleep 0.1
  done
  run "$setup" /S >"$work/in-use.log" 2>&1
  status=$?
  [ $status -eq 2 ] || failed "an install over the module in use ends with status $status, not 2 (aborted)"
  diff -r "$bundle" "$vst3/Zelk_Phaser.vst3" >"$work/diff.txt" 2>&1 ||
    failed "the install over the module in use changed the bundle: $(head -n 5 "$work/diff.txt")"
  "${wine_env[@]}" "$wineserver" -k
  wait $editor
  finish
else
  echo "installer test: no X display, so no install over a module in use"
fi

# 2. Again over it, as a repair or an upgrade would: files an older version left
# in the bundle and a factory preset it listed that this version lacks go; the
# user's preset and another plug-in stay.
cp "$presets/Resonant Jet.vstpreset" "$preset_dir/My Jet.vstpreset"
mkdir -p "$vst3/Other.vst3/Contents/x86_64-win"
echo other >"$vst3/Other.vst3/Contents/x86_64-win/Other.vst3"
echo stale >"$vst3/Zelk_Phaser.vst3/Contents/x86_64-win/stale.dll"
echo stale >"$vst3/Zelk_Phaser.vst3/Contents/Resources/stale.png"
echo old >"$preset_dir/Old Factory.vstpreset"
run reg add "$product_key\\Factory Presets" /v 'Old Factory.vstpreset' /d '' /reg:64 /f >/dev/null 2>&1 ||
  failed "reg add: cannot plant an older version's preset"
run "$setup" /S >"$work/repair.log" 2>&1 || failed "the second silent install ends with status $?: $(cat "$work/repair.log")"
check_installed "$vst3" "second install"
[ -e "$preset_dir/Old Factory.vstpreset" ] && failed "the older version's factory preset stays"
cmp -s "$presets/Resonant Jet.vstpreset" "$preset_dir/My Jet.vstpreset" || failed "the second install changed the user's preset"
[ -f "$vst3/Other.vst3/Contents/x86_64-win/Other.vst3" ] || failed "the second install removed another plug-in"

# 3. Into another VST 3 folder with /D=: the copy in the old folder goes.
run "$setup" /S '/D=C:\Plugins\VST3' >"$work/move.log" 2>&1 || failed "the install with /D= ends with status $?: $(cat "$work/move.log")"
check_installed "$drive_c/Plugins/VST3" "install with /D="
[ -e "$vst3/Zelk_Phaser.vst3" ] && failed "the install with /D= left the bundle in the old folder"
[ -f "$vst3/Other.vst3/Contents/x86_64-win/Other.vst3" ] || failed "the install with /D= removed another plug-in"
reg_values "$product_key" | grep -qxF 'VST3 Folder=C:\Plugins\VST3' || failed "the registry does not name the new folder"
finish

# 4. Uninstall as Add/Remove Programs does. NSIS's uninstaller copies itself to
# the temporary folder, starts the copy and returns: wineserver -w waits for it.
uninstaller=$(sed -n 's/^QuietUninstallString=//p' "$work/uninstall.txt")
uninstaller=${uninstaller%\" /S}
uninstaller=${uninstaller#\"}
run "$uninstaller" /S >"$work/uninstall.log" 2>&1 || failed "the silent uninstall ends with status $?: $(cat "$work/uninstall.log")"
"${wine_env[@]}" "$wineserver" -w
cmp -s "$presets/Resonant Jet.vstpreset" "$preset_dir/My Jet.vstpreset" || failed "the uninstall removed the user's preset"
[ -f "$vst3/Other.vst3/Contents/x86_64-win/Other.vst3" ] || failed "the uninstall removed another plug-in"
left=$(cd "$drive_c" && find . \( -ipath '*zelk*' -o -ipath '*morvane*' \) -not -path './users/*/Temp/*' \
         -not -path './ProgramData/VST3 Presets/Morvane Soft' -not -path './ProgramData/VST3 Presets/Morvane Soft/zelk Phaser' \
         -not -path './ProgramData/VST3 Presets/Morvane Soft/zelk Phaser/My Jet.vstpreset')
[ -z "$left" ] || failed "the uninstall left behind: $left"
for key in "$uninstall_key" 'HKLM\Software\Morvane Soft'; do
  run reg query "$key" /reg:64 >/dev/null 2>&1 && failed "the uninstall left the registry key $key"
done
"${wine_env[@]}" "$wineserver" -w

finish
rm -rf "$prefix"
echo "installer test: installed, loaded, repaired, moved and uninstalled $(basename "$setup")"
