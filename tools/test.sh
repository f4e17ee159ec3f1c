#!/usr/bin/env bash
# Builds everything and runs the whole test suite: natively on Linux, then the
# Windows build under Wine (headless, in a Wine prefix inside build-win/);
# WITH_WINDOWS=0 leaves the Windows part out, as it does in tools/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure

if [ "${WITH_WINDOWS:-1}" = "1" ]; then
  tools/build-windows.sh
  ctest --test-dir build-win --output-on-failure
fi
