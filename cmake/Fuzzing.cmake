# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz build: every target, the SDK and the product code included, gets
# libFuzzer's coverage instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, so a fault anywhere under a fuzz target stops it.
# Only the fuzz targets link libFuzzer itself (tests/fuzz/CMakeLists.txt).
# ZELK_FUZZ_COVERAGE builds the same targets with clang's source-based line
# coverage instead of the sanitizers, to measure what a corpus reaches
# (tools/fuzz-coverage.sh).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz build needs clang (libFuzzer): configure with CXX=clang++")
endif()
option(ZELK_FUZZ_COVERAGE "Line coverage instead of sanitizers" OFF)
if(ZELK_FUZZ_COVERAGE)
  add_compile_options(-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
else()
  set(ZELK_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(-fsanitize=fuzzer-no-link ${ZELK_SANITIZERS} -fno-omit-frame-pointer)
  add_link_options(${ZELK_SANITIZERS})
endif()
