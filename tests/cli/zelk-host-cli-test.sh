#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zelk-host's command line: every command it lists answers --help, wrong use
# ends with the usage and status 2, and render shows its progress for a long
# file on a terminal only (a pseudo-terminal from script(1)).
#
#   zelk-host-cli-test.sh ZELK_HOST BUNDLE WORKDIR
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 ZELK_HOST BUNDLE WORKDIR" >&2
  exit 2
fi
host=$(realpath "$1")
bundle=$(realpath "$2")
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

failures=0
failed () {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Runs a command line on a pseudo-terminal; its output, as the terminal shows
# it, goes to stdout.
on_terminal () {
  script -q -e -c "$(printf '%q ' "$@")" /dev/null </dev/null
}

# The list of commands.
"$host" --help >help.txt 2>help.err
status=$?
[ $status -eq 0 ] || failed "zelk-host --help ends with status $status"
[ -s help.err ] && failed "zelk-host --help writes to stderr"
mapfile -t commands < <(sed -n '/^commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' help.txt)
[ ${#commands[@]} -gt 0 ] || failed "zelk-host --help lists no commands"
for expected in info render demo-input; do
  printf '%s\n' "${commands[@]}" | grep -qx "$expected" || failed "zelk-host --help does not list $expected"
done

# Each command's help, asked for either way.
for name in "${commands[@]}"; do
  "$host" "$name" --help >"$name.help" 2>&1
  status=$?
  [ $status -eq 0 ] || failed "zelk-host $name --help ends with status $status"
  head -n 1 "$name.help" | grep -q "^usage: zelk-host $name" || failed "zelk-host $name --help shows no usage line"
  [ "$(wc -l <"$name.help")" -gt 2 ] || failed "zelk-host $name --help says nothing beyond its usage"
  "$host" help "$name" | cmp -s - "$name.help" || failed "zelk-host help $name differs from zelk-host $name --help"
done

# Wrong use: status 2 and the usage on stderr, nothing on stdout.
expect_usage_error () {
  local first_line=$1
  shift
  "$@" >out.txt 2>err.txt
  local status=$?
  [ $status -eq 2 ] || failed "$* ends with status $status, not 2"
  [ -s out.txt ] && failed "$* writes to stdout"
  grep -q "$first_line" err.txt || failed "$* does not show \"$first_line\" on stderr"
}
expect_usage_error "^usage: zelk-host COMMAND" "$host"
expect_usage_error 'no command "frobnicate"' "$host" frobnicate
expect_usage_error "^usage: zelk-host render" "$host" render "$bundle"
expect_usage_error "^usage: zelk-host render" "$host" render "$bundle" in.wav out.wav --bogus
expect_usage_error "^usage: zelk-host info" "$host" info
expect_usage_error "^usage: zelk-host demo-input" "$host" demo-input

# Progress: on a terminal for a file of a minute or more, ending at 100 %;
# never for a short file, and never when stderr is not a terminal.
"$host" demo-input long.wav 61 >/dev/null && "$host" demo-input short.wav 2 >/dev/null ||
  failed "zelk-host demo-input failed"
on_terminal "$host" render "$bundle" long.wav long-out.wav >long-terminal.txt
status=$?
[ $status -eq 0 ] || failed "render on a terminal ends with status $status"
grep -q $'\rrendering 100%' long-terminal.txt || failed "render of a long file shows no progress on a terminal"
grep -q '^rendered ' <(tr '\r' '\n' <long-terminal.txt) || failed "render on a terminal does not report the result"

on_terminal "$host" render "$bundle" short.wav short-out.wav >short-terminal.txt
grep -q 'rendering' short-terminal.txt && failed "render of a two-second file shows progress"

"$host" render "$bundle" long.wav long-out.wav >long-out.txt 2>long-err.txt
status=$?
[ $status -eq 0 ] || failed "render into a file ends with status $status"
[ -s long-err.txt ] && failed "render writes progress although stderr is not a terminal: $(head -c 80 long-err.txt)"
grep -q '^rendered ' long-out.txt || failed "render does not report the result on stdout"

if [ $failures -ne 0 ]; then
  echo "zelk-host command line: $failures failures (files in $work)"
  exit 1
fi
echo "zelk-host command line: ${#commands[@]} commands, all checks passed"
