# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.22)
# Fails when the Windows module imports from a DLL that Windows does not ship
# (the C++ runtime, libgcc and winpthread must be linked in), read with OBJDUMP.
# A new system library the module starts to use belongs in the list below.
set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll d2d1.dll dwrite.dll gdi32.dll imm32.dll
  kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll
  user32.dll uxtheme.dll version.dll windowscodecs.dll winmm.dll)
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" entries "${out}")
if(NOT entries)
  message(FATAL_ERROR "no imports found in ${MODULE}")
endif()
set(found "")
foreach(entry ${entries})
  string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND found ${dll})
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${MODULE} imports ${dll}, which Windows does not ship")
  endif()
endforeach()
message(STATUS "imports: ${found}")
