#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake pkg-config binutils
  juce-modules-source-data
  googletest libgtest-dev libbenchmark-dev
  libsndfile1-dev
)
if [ "${WITH_WINDOWS:-1}" = "1" ]; then
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64)
fi
if [ "${WITH_FUZZ:-1}" = "1" ]; then
  # libFuzzer and the sanitizer run-times come with clang's compiler-rt.
  packages+=(clang libclang-rt-14-dev)
fi

$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${packages[@]}"
