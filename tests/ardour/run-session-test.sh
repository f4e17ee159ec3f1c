#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built bundle in Ardour 7, headless: Ardour's scanner indexes it from a
# folder that holds only this bundle, then session-test.lua builds a session
# around it, exports, saves, reopens and exports again (see that file).
#
#   run-session-test.sh BUNDLE ZELK_HOST WORKDIR
#
# Everything Ardour writes (configuration, plug-in cache, session, exports, logs)
# stays in WORKDIR, which is emptied first and kept afterwards. Needs Debian's
# ardour package (tools/setup.sh installs it); no X server, no audio hardware:
# the session runs on Ardour's dummy backend and exports faster than real time.
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 BUNDLE ZELK_HOST WORKDIR" >&2
  exit 2
fi
bundle=$(realpath "$1")
zelk_host=$(realpath "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)

ardour_lua=ardour7-lua
ardour_lib=/usr/lib/ardour7
scanner=$ardour_lib/ardour-vst3-scanner
# Seconds each Ardour process may take before it counts as hung.
step_timeout=${ZELK_ARDOUR_STEP_TIMEOUT:-120}

step=setup
fail () {
  echo "ardour test: FAILED at step '$step': $1" >&2
  if [ -n "${2:-}" ] && [ -f "$2" ]; then
    echo "---- last lines of $2" >&2
    tail -n 40 "$2" >&2
    echo "----" >&2
  fi
  echo "ardour test: logs, session and exports kept in $work" >&2
  exit 1
}

command -v "$ardour_lua" >/dev/null || fail "$ardour_lua not found: install Debian's ardour package (tools/setup.sh does)"
[ -x "$scanner" ] || fail "$scanner not found: install Debian's ardour package (tools/setup.sh does)"
[ -f "$bundle/Contents/x86_64-linux/Zelk_Phaser.so" ] || fail "no module in $bundle"

# The folder is emptied: only ever one of ours (or a new, empty one).
if [ -e "$work" ] && [ ! -d "$work/logs" ] && [ -n "$(ls -A "$work" 2>/dev/null)" ]; then
  fail "$work exists and is not this test's folder; not emptying it"
fi
rm -rf "$work"
mkdir -p "$work/home" "$work/vst3" "$work/logs" "$work/export"
work=$(realpath "$work")
logs=$work/logs

# A home of its own, so nothing of the user's Ardour set-up or plug-in cache is
# used or touched, and the plug-in folder Ardour is pointed at holds this bundle only.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export VST3_PATH=$work/vst3
unset DISPLAY WAYLAND_DISPLAY JACK_DEFAULT_SERVER
export LC_ALL=C.UTF-8
# Ardour 7.3's AVX-512 mixing routines corrupt its heap on CPUs that have
# AVX-512 (aborts in the export's teardown, single wrong samples every 2048 in
# exports; seen without any plug-in loaded). ARDOUR_FPU_FLAGS replaces what
# Ardour detects: flush-to-zero, denormals-are-zero, SSE and SSE2, which every
# x86-64 CPU has.
if [ "$(uname -m)" = x86_64 ]; then
  export ARDOUR_FPU_FLAGS=${ARDOUR_FPU_FLAGS:-15}
fi
cp -r "$bundle" "$VST3_PATH/"
# Ardour trusts its cache only when the cache is newer than the module by whole
# seconds; a module copied in the second of the scan would count as unscanned.
find "$VST3_PATH" -exec touch -h -d "@$(( $(date +%s) - 2 ))" {} +

# Exports as 32-bit float WAV at the session rate, no dither, no normalizing,
# so a bypassed export can be compared with the input sample for sample.
mkdir -p "$XDG_CONFIG_HOME/ardour7/export"
cat > "$XDG_CONFIG_HOME/ardour7/export/zelk-test-float.format" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ExportFormatSpecification name="zelk test float WAV" id="0f1ec7a4-8b1e-4a53-9a3e-2f6d0c5b7e21" with-cue="false" with-toc="false" with-mp4chaps="false" command="" analyse="false" soundcloud-upload="false">
  <Encoding id="F_WAV" type="T_Sndfile" extension="wav" name="WAV" has-sample-format="true" channel-limit="256"/>
  <SampleRate rate="1"/>
  <SRCQuality quality="SRC_SincBest"/>
  <EncodingOptions>
    <Option name="sample-format" value="SF_Float"/>
    <Option name="dithering" value="D_None"/>
    <Option name="tag-metadata" value="false"/>
    <Option name="tag-support" value="false"/>
    <Option name="broadcast-info" value="false"/>
  </EncodingOptions>
  <Processing>
    <Normalize enabled="false" loudness="no" dbfs="0" lufs="-23" dbtp="-1"/>
    <Silence>
      <Start><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></Start>
      <End><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></End>
    </Silence>
  </Processing>
</ExportFormatSpecification>
EOF
cat > "$XDG_CONFIG_HOME/ardour7/export/zelk-test-float.preset" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="6c9a2e1c-55d4-4f39-9d43-5b4a1c9e0f17" name="zelk test float WAV">
  <ExportFormat id="0f1ec7a4-8b1e-4a53-9a3e-2f6d0c5b7e21"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF

now_ms () { date +%s%3N; }
seconds_since () { local ms=$(( $(now_ms) - $1 )); printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100)); }
started=$(now_ms)

# Ardour's own scanner, as Ardour runs it for each bundle in its plug-in folders
# (the headless session tool only reads the scanner's cache).
step=scan
t0=$(now_ms)
for b in "$VST3_PATH"/*.vst3; do
  LD_LIBRARY_PATH=$ardour_lib timeout --kill-after=10 60 "$scanner" -f -v "$b" >>"$logs/scan.log" 2>&1 ||
    fail "ardour-vst3-scanner could not index $b" "$logs/scan.log"
done
grep -q 'Found Plugin: zelk Phaser' "$logs/scan.log" || fail "the scanner did not find the plug-in" "$logs/scan.log"
echo "scan: $(seconds_since "$t0") s"

# The demo signal has the same samples on both channels; through our own host
# with the two sweeps half a turn apart, its channels differ, so a swapped or
# mixed channel on Ardour's side would show.
step="test file"
{ "$zelk_host" demo-input "$work/demo.wav" 4 &&
  "$zelk_host" render "$bundle" "$work/demo.wav" "$work/input.wav" --param Degree=180 --param Mix=50
} >"$logs/input.log" 2>&1 || fail "zelk-host could not make the test file" "$logs/input.log"

for phase in create play reopen; do
  step=$phase
  t0=$(now_ms)
  log=$logs/$phase.log
  args=("$work")
  [ "$phase" = create ] && args+=("$work/input.wav")
  timeout --kill-after=10 "$step_timeout" "$ardour_lua" "$here/session-test.lua" "$phase" "${args[@]}" \
    </dev/null >"$log" 2>&1
  rc=$?
  grep -E '^[a-z -]+: ' "$log" || true
  # The script announces each step ("[step] name"), so a crash still names one.
  last=$(grep '^\[step\] ' "$log" | tail -n 1 | sed 's/^\[step\] //; s/ (at .*//')
  [ -n "$last" ] && step="$phase / $last"
  if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
    fail "Ardour did not finish within $step_timeout s" "$log"
  elif [ $rc -ne 0 ] || ! grep -q "^$phase: ok" "$log"; then
    reason=$(grep -m1 -o 'FAILED at .*' "$log" | sed 's/^FAILED at [^:]*: //' || true)
    fail "${reason:-ardour7-lua ended with status $rc}" "$log"
  fi
  echo "$phase: $(seconds_since "$t0") s"
done

echo "ardour test: passed in $(seconds_since "$started") s (logs in $logs)"
