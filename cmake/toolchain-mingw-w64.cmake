# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the 64-bit Windows module with Debian's mingw-w64 (posix threads).
# Test programs run under Wine: CTest prefixes each of them with the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELK_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${ZELK_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread go into each binary, so the module and
# the test programs need nothing beyond the DLLs that come with Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# 64-bit Wine, headless and quiet, in a prefix of its own inside the build folder
# (mono and gecko are never offered: nothing here needs them, and CI is offline).
# Wine names Unix files in the locale's encoding: UTF-8, whatever the caller's
# locale, so that Windows file names of any script can be made.
# Debian keeps the 64-bit loader out of PATH when the 32-bit one is missing.
find_program(ZELK_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(ZELK_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(ZELK_WINE AND ZELK_WINESERVER)
  set(ZELK_WINE_ENV
    env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 WINEDEBUG=-all
        WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
        "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELK_WINE_ENV} ${ZELK_WINE})
endif()
