#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Line coverage of the product code (source/) reached by each fuzz target's
# corpus: the seeds in tests/fuzz/corpus/ and whatever tools/fuzz.sh has found
# since in build-fuzz/corpus/. Builds into build-fuzz-cov/; the report comes
# from llvm-profdata and llvm-cov of the same LLVM 14 as clang.
#   tools/fuzz-coverage.sh
set -euo pipefail
cd "$(dirname "$0")/.."

CC=clang CXX=clang++ cmake -S . -B build-fuzz-cov -DZELK_BUILD_FUZZ=ON -DZELK_FUZZ_COVERAGE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz-cov -j "$(nproc)" --target fuzz-targets > /dev/null

mapfile -t targets < build-fuzz-cov/fuzz-targets.txt
rm -rf build-fuzz-cov/profiles
mkdir -p build-fuzz-cov/profiles
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  binary=build-fuzz-cov/tests/fuzz/${target}_fuzz
  corpora=("tests/fuzz/corpus/$target")
  if [ -d "build-fuzz/corpus/$target" ]; then
    corpora+=("build-fuzz/corpus/$target")
  fi
  LLVM_PROFILE_FILE="build-fuzz-cov/profiles/$target.profraw" "$binary" -runs=0 "${corpora[@]}" \
    > "build-fuzz-cov/profiles/$target.log" 2>&1
  llvm-profdata-14 merge -sparse "build-fuzz-cov/profiles/$target.profraw" \
    -o "build-fuzz-cov/profiles/$target.profdata"
  echo "== $target ($(find "${corpora[@]}" -type f | wc -l) inputs)"
  llvm-cov-14 report "$binary" -instr-profile="build-fuzz-cov/profiles/$target.profdata" \
    "$PWD/source" | sed -e "s|$PWD/||"
done
