#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes zelk-host's manual page to stdout, made from the tool's own help texts
# ("zelk-host --help" and each command's --help), so the two cannot disagree.
#
#   zelk-host-man.sh ZELK_HOST VERSION
set -euo pipefail
host=$1
version=$2
date=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)

# Help text as literal roff lines: backslashes and hyphens escaped, and lines
# that start with a control character kept as text.
roff_text () {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"
}

cat <<EOF
.TH ZELK\-HOST 1 "$date" "zelk\-host $version" "User Commands"
.SH NAME
zelk\-host \- command\-line VST 3 host for trying zelk Phaser out
.SH SYNOPSIS
.B zelk\-host
.I COMMAND
.RI [ ARGUMENTS ]
.br
.B zelk\-host
.I COMMAND
.B \-\-help
.SH DESCRIPTION
.B zelk\-host
loads a VST 3 bundle the way a digital audio workstation does. The zelk Phaser
bundle is installed in
.IR /usr/lib/vst3/Zelk_Phaser.vst3 .
.SH COMMANDS
EOF
commands=$("$host" --help | sed -n '/^commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "zelk-host-man: $host lists no commands" >&2; exit 1; }
for name in $commands; do
  echo ".SS $(printf '%s' "$name" | roff_text)"
  echo ".nf"
  "$host" "$name" --help | roff_text
  echo ".fi"
done
cat <<EOF
.SH EXIT STATUS
0 on success, 1 when a command fails, 2 when it is used wrongly.
EOF
