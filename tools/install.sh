#!/usr/bin/env bash
# Builds the plug-in, installs the bundle into ~/.vst3/ and shows it working
# by loading the installed bundle through our own host tool.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Linux build needs no cross compiler, Wine or test tools.
WITH_WINDOWS=0 WITH_TEST_TOOLS=0 tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Zelk_Phaser.vst3"
cp -r build/Zelk_Phaser.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Zelk_Phaser.vst3"

build/tools/zelk-host info "$HOME/.vst3/Zelk_Phaser.vst3"

# A short demo through the installed bundle: noise, then a sawtooth chord.
mkdir -p build/demo
build/tools/zelk-host demo-input build/demo/demo-in.wav 6
build/tools/zelk-host render "$HOME/.vst3/Zelk_Phaser.vst3" build/demo/demo-in.wav build/demo/demo-out.wav \
  --param Mix=100 --automation tools/demo-automation.txt
echo "Listen: build/demo/demo-in.wav (dry) and build/demo/demo-out.wav (phased)"
