#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs the whole test suite: natively on Linux, then each
# fuzz target for a short while, then the Windows build under Wine (headless, in
# a Wine prefix inside build-win/). WITH_FUZZ=0 and WITH_WINDOWS=0 leave those
# parts out, as they do in tools/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure

if [ "${WITH_FUZZ:-1}" = "1" ]; then
  tools/fuzz.sh 20
fi

if [ "${WITH_WINDOWS:-1}" = "1" ]; then
  tools/build-windows.sh
  ctest --test-dir build-win --output-on-failure
fi
