#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws docs/demo-spectrogram.png, the picture in the README: the demo that
# tools/install.sh renders, rendered here through the built bundle
# (build/Zelk_Phaser.vst3) and drawn by sox. Left channel, 0 to 4 kHz (the
# notches sweep below that), 60 dB of range so the notches show dark.
set -euo pipefail
cd "$(dirname "$0")/.."

WITH_WINDOWS=0 tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"

tools/render-demo.sh build/Zelk_Phaser.vst3 build/demo
mkdir -p docs
sox build/demo/demo-out.wav -n remix 1 rate 8k \
  spectrogram -x 1000 -Y 480 -z 60 -t "zelk Phaser: the demo render, left channel" \
  -c "tools/spectrogram.sh" -o docs/demo-spectrogram.png
echo "Wrote docs/demo-spectrogram.png"
