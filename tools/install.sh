#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the plug-in, installs the bundle into ~/.vst3/ and shows it working
# by loading the installed bundle through our own host tool.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Linux build needs no cross compiler, Wine or test tools.
WITH_WINDOWS=0 WITH_TEST_TOOLS=0 tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# Only what is installed below; tools/test.sh builds the tests and benchmarks.
cmake --build build --target zelk-installable -j "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Zelk_Phaser.vst3"
cp -r build/Zelk_Phaser.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Zelk_Phaser.vst3"

# The factory presets where Linux hosts look for a user's VST 3 presets:
# $HOME/.vst3/presets/<vendor>/<plug-in name>/ (the build makes that layout).
# Presets of the same name are replaced; the user's own stay.
mkdir -p "$HOME/.vst3/presets"
cp -r build/presets/. "$HOME/.vst3/presets/"
echo "Installed the factory presets into $HOME/.vst3/presets/"

build/tools/zelk-host info "$HOME/.vst3/Zelk_Phaser.vst3"

# A short demo through the installed bundle: noise, then a sawtooth chord.
tools/render-demo.sh "$HOME/.vst3/Zelk_Phaser.vst3" build/demo
echo "Listen: build/demo/demo-in.wav (dry) and build/demo/demo-out.wav (phased)"
