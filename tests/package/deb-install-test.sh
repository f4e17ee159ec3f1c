#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a throw-away root with a dpkg database of its
# own, checks what it installed and what it depends on, loads the installed
# module through the installed zelk-host, and purges the package again, which
# must leave nothing behind. The system's own packages are not touched.
#
#   deb-install-test.sh DEB WORKDIR
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 DEB WORKDIR" >&2
  exit 2
fi
deb=$(realpath "$1")
work=$2
package=zelk-phaser
bundle=usr/lib/vst3/Zelk_Phaser.vst3
module=$bundle/Contents/x86_64-linux/Zelk_Phaser.so
presets="usr/share/vst3/presets/Morvane Soft/zelk Phaser"

failures=0
failed () {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
finish () {
  if [ $failures -ne 0 ]; then
    echo "package test: $failures failures (files in $work)"
    exit 1
  fi
}

[ -f "$deb" ] || { echo "FAILED: no package $1"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status"

# The packages it depends on count as installed in the throw-away database, in
# the versions this system has (their files stay where they are), so dpkg
# checks the Depends field as it would on this system.
depends=$(dpkg-deb --field "$deb" Depends)
depends_names=" $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/:.*//' | xargs) "
for name in $depends_names; do
  if ! dpkg-query -s "$name" >/dev/null 2>&1; then
    failed "$name, which the package depends on, is not installed on this system"
    continue
  fi
  { dpkg-query -s "$name"; echo; } >>"$admin/status"
  touch "$admin/info/$(dpkg-query -W -f '${binary:Package}' "$name").list"
done
finish

# dpkg looks for ldconfig and the like in PATH, which for users lacks /sbin.
export PATH=$PATH:/usr/sbin:/sbin
dpkg_root () {
  dpkg --root="$root" --admindir="$admin" --log="$work/dpkg.log" --force-not-root "$@"
}

# Install.
dpkg_root --install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; failed "dpkg --install"; finish; }
[ "$(dpkg-query --admindir="$admin" -W -f '${Status}' "$package")" = "install ok installed" ] ||
  failed "dpkg does not list $package as installed"

# Its files: the bundle, the tool, documentation and the presets, and nothing else.
for f in "$module" usr/bin/zelk-host usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz \
         usr/share/man/man1/zelk-host.1.gz; do
  [ -f "$root/$f" ] || failed "/$f is not installed"
done
[ -d "$root/$bundle/Contents/Resources" ] || failed "the bundle has no Contents/Resources folder"
[ -x "$root/usr/bin/zelk-host" ] || failed "/usr/bin/zelk-host is not executable"
dpkg-query --admindir="$admin" -L "$package" >"$work/files.txt"
while IFS= read -r f; do
  [ -d "$root$f" ] && continue
  case "$f" in
    /$bundle/*|/usr/bin/zelk-host|/usr/share/doc/$package/*|/usr/share/man/man1/zelk-host.1.gz) ;;
    /usr/share/lintian/overrides/$package) ;;
    "/$presets/"*.vstpreset) ;;
    *) failed "unexpected file $f" ;;
  esac
done <"$work/files.txt"
while IFS= read -r -d '' preset; do
  [ "$(head -c 4 "$preset")" = VST3 ] || failed "${preset#"$root"} is not a VST 3 preset file"
done < <(find "$root/$presets" -name '*.vstpreset' -print0 2>/dev/null)
dpkg_root --verify "$package" >"$work/verify.log" 2>&1
[ $? -eq 0 ] && [ ! -s "$work/verify.log" ] || failed "dpkg --verify: $(cat "$work/verify.log")"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/$package/copyright" || failed "the copyright file is not in the machine-readable format"

# Every library the installed module and tool load comes from a package in Depends.
for f in "$module" usr/bin/zelk-host; do
  ldd "$root/$f" >"$work/ldd.txt" 2>&1 || failed "ldd /$f: $(cat "$work/ldd.txt")"
  grep -q 'not found' "$work/ldd.txt" && failed "/$f needs a library that is not installed: $(grep 'not found' "$work/ldd.txt")"
  for lib in $(objdump -p "$root/$f" | awk '$1 == "NEEDED" { print $2 }'); do
    # The file the loader picks, looked up as dpkg lists it (with or without /usr).
    path=$(awk -v lib="$lib" '$1 == lib && $2 == "=>" { print $3 }' "$work/ldd.txt")
    owner=
    for p in "$path" "${path#/usr}" "/usr$path"; do
      [ -n "$path" ] && owner=$(dpkg-query -S "$p" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1) &&
        [ -n "$owner" ] && break
    done
    if [ -z "$owner" ]; then
      failed "no installed package holds $lib ($path), which /$f needs"
    elif [[ "$depends_names" != *" $owner "* ]]; then
      failed "/$f needs $lib from $owner, which Depends does not name ($depends)"
    fi
  done
done

# The installed tool loads the installed module.
"$root/usr/bin/zelk-host" info "$root/$bundle" >"$work/info.txt" 2>&1
status=$?
[ $status -eq 0 ] || failed "the installed zelk-host info ends with status $status: $(cat "$work/info.txt")"
for line in "module:  $root/$module" "vendor:  Morvane Soft" "classes: 2" "  name:          zelk Phaser"; do
  grep -qxF "$line" "$work/info.txt" || failed "zelk-host info shows no line \"$line\""
done
zcat "$root/usr/share/man/man1/zelk-host.1.gz" | grep -q '^\.SS render' || failed "the manual page has no render section"

# Purge: the package and everything it installed are gone.
dpkg_root --purge "$package" >"$work/purge.log" 2>&1 || failed "dpkg --purge: $(cat "$work/purge.log")"
[ -z "$(dpkg-query --admindir="$admin" -W -f '${Status}' "$package" 2>/dev/null | grep installed)" ] ||
  failed "dpkg still lists $package after the purge"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
[ -z "$left" ] || failed "the purge left files behind: $left"
grep -rq . "$admin/info" --include="$package*" 2>/dev/null && failed "dpkg keeps $package's files in its database"

finish
echo "package test: installed, checked (zelk-host info loads the installed module) and purged $(basename "$deb")"
