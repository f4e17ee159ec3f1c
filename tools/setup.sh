#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the tests and the benchmarks need.
# Asks apt only when one of them is missing, so a second run takes no time.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake pkg-config binutils
  juce-modules-source-data
  googletest libgtest-dev libbenchmark-dev
  libsndfile1-dev
  # the editor: drawing, fonts, the X11 window, the description parser
  libcairo2-dev libpng-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
  libxcb1-dev libexpat1-dev
  # keyboard in the editor window (keymap and key texts through XKB)
  libxkbcommon-x11-dev
  # the window tests: a virtual X server and synthetic input
  xvfb xauth libxcb-xtest0-dev
  # the README's spectrogram of the demo
  sox
)
if [ "${WITH_WINDOWS:-1}" = "1" ]; then
  # nsis: makensis, which builds the Windows installer (tools/windows/installer.nsi)
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 zip unzip nsis)
fi
if [ "${WITH_FUZZ:-1}" = "1" ]; then
  # libFuzzer and the sanitizer run-times come with clang's compiler-rt.
  packages+=(clang libclang-rt-14-dev)
fi

# Tools only the test suite uses (WITH_TEST_TOOLS=0 leaves them out): Ardour 7
# for the test that runs the plug-in in a DAW, lintian for the Debian package.
# Without recommendations: Ardour's one, the video timeline, would pull in Qt
# and more than double the download; the headless test needs none of it.
test_tools=()
if [ "${WITH_TEST_TOOLS:-1}" = "1" ]; then
  test_tools=(ardour lintian)
fi

# The packages not installed; dpkg-query names unknown ones on standard error.
missing () {
  local installed
  installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null | awk '$1 == "ii" {print $2}')
  printf '%s\n' "$@" | grep -vxF -f <(printf '%s\n' "$installed")
}
if [ -z "$(missing "${packages[@]}" "${test_tools[@]}")" ]; then
  exit 0
fi

$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${packages[@]}"
if [ ${#test_tools[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${test_tools[@]}"
fi
