#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over all of the code) into build-fuzz/ and runs each
# for SECONDS (default 60), starting from its corpus in tests/fuzz/corpus/.
# Fails when any target crashes, leaks, times out or a sanitizer reports.
#   tools/fuzz.sh [SECONDS]
# New inputs go to build-fuzz/corpus/<target>/, reports and the input that
# failed to build-fuzz/artifacts/<target>/, the whole output to
# build-fuzz/logs/<target>.log. A failing input belongs in
# tests/fuzz/corpus/<target>/ once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! command -v clang++ > /dev/null; then
  echo "fuzz.sh: clang++ not found; run tools/setup.sh" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZELK_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$(nproc)" --target fuzz-targets

mapfile -t targets < build-fuzz/fuzz-targets.txt
failed=()
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus" "$artifacts" build-fuzz/logs
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  if [ -f "tests/fuzz/$target.dict" ]; then
    options+=(-dict="tests/fuzz/$target.dict")
  fi
  echo "fuzz.sh: $target for ${seconds} s"
  if build-fuzz/tests/fuzz/${target}_fuzz "${options[@]}" "$corpus" "tests/fuzz/corpus/$target" \
       > "$log" 2>&1; then
    # The last status line: coverage (cov: edges, ft: features) and corpus size.
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
  else
    failed+=("$target")
    echo "fuzz.sh: $target FAILED, see $log" >&2
    grep -E 'ERROR|SUMMARY|runtime error|_fuzz: |Test unit written' "$log" >&2 || tail -20 "$log" >&2
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets, ${seconds} s each, no fault"
