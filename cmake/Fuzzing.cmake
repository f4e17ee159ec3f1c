# The fuzz build: every target, the SDK and the product code included, gets
# libFuzzer's coverage instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, so a fault anywhere under a fuzz target stops it.
# Only the fuzz targets link libFuzzer itself (tests/fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz build needs clang (libFuzzer): configure with CXX=clang++")
endif()
set(ZELK_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
add_compile_options(-fsanitize=fuzzer-no-link ${ZELK_SANITIZERS} -fno-omit-frame-pointer)
add_link_options(${ZELK_SANITIZERS})
