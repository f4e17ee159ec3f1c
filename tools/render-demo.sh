#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the demo through a bundle with our host tool: 6 s of noise, then a
# sawtooth chord, Mix at 100 %, swept by tools/demo-automation.txt.
#   tools/render-demo.sh BUNDLE FOLDER    writes FOLDER/demo-in.wav and demo-out.wav
# Needs build/tools/zelk-host (tools/install.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: tools/render-demo.sh BUNDLE FOLDER" >&2
  exit 2
fi
bundle=$1
folder=$2

mkdir -p "$folder"
build/tools/zelk-host demo-input "$folder/demo-in.wav" 6
build/tools/zelk-host render "$bundle" "$folder/demo-in.wav" "$folder/demo-out.wav" \
  --param Mix=100 --automation tools/demo-automation.txt
