#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the 64-bit Windows bundle and the Windows test programs with
# mingw-w64 into build-win/ (packages: tools/setup.sh):
#   build-win/Zelk_Phaser.vst3/Contents/x86_64-win/Zelk_Phaser.vst3
# ctest --test-dir build-win then runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-win -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw-w64.cmake"
cmake --build build-win -j "$(nproc)"
