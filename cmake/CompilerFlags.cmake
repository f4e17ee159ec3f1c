# SPDX-License-Identifier: GPL-3.0-or-later
# Arithmetic must stay exactly as written: no contraction into FMA, no fast-math,
# and the baseline x86-64 instruction set so the plug-in loads on any 64-bit PC.
add_compile_options(-ffp-contract=off -fno-fast-math)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Warnings for our own code; the SDK target turns them down for its sources.
set(ZELK_WARNINGS -Wall -Wextra)
