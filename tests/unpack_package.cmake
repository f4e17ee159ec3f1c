# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows build with tools/package-windows.sh (no rebuild) into
# WORK_DIR/dist, tests the zip and unpacks it into WORK_DIR/unpacked, where
# package_test then loads the module under Wine; package_installer runs the
# installer made beside it.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -P unpack_package.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND env BUILD_DIR=${BUILD_DIR} DIST_DIR=${WORK_DIR}/dist NO_BUILD=1
          ${SOURCE_DIR}/tools/package-windows.sh
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tools/package-windows.sh failed (${result})")
endif()

set(name Zelk_Phaser-${VERSION}-win64)
file(GLOB made ${WORK_DIR}/dist/*)
if(NOT made STREQUAL "${WORK_DIR}/dist/${name}-setup.exe;${WORK_DIR}/dist/${name}.zip")
  message(FATAL_ERROR "expected exactly dist/${name}.zip and dist/${name}-setup.exe, found: ${made}")
endif()
execute_process(COMMAND unzip -tq ${WORK_DIR}/dist/${name}.zip RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "unzip -t: the zip is damaged (${result})")
endif()
execute_process(COMMAND unzip -q ${WORK_DIR}/dist/${name}.zip -d ${WORK_DIR}/unpacked RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "unzip failed (${result})")
endif()

# Everything in one folder named after the package.
file(GLOB top RELATIVE ${WORK_DIR}/unpacked ${WORK_DIR}/unpacked/*)
if(NOT top STREQUAL name)
  message(FATAL_ERROR "the zip should hold one folder ${name}, holds: ${top}")
endif()
foreach(entry
    Zelk_Phaser.vst3/Contents/x86_64-win/Zelk_Phaser.vst3
    Zelk_Phaser.vst3/Contents/Resources/moduleinfo.json
    INSTALL.txt
    LICENSE.txt)
  if(NOT EXISTS ${WORK_DIR}/unpacked/${name}/${entry})
    message(FATAL_ERROR "${entry} is missing from the package")
  endif()
endforeach()
# The licence, with Windows line ends (compared as files: file(READ) drops
# carriage returns).
file(READ ${SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${WORK_DIR}/LICENSE-crlf.txt "${licence}")
file(SHA256 ${WORK_DIR}/LICENSE-crlf.txt expected)
file(SHA256 ${WORK_DIR}/unpacked/${name}/LICENSE.txt shipped)
if(NOT shipped STREQUAL expected)
  message(FATAL_ERROR "LICENSE.txt is not the project's LICENSE with Windows line ends")
endif()
file(GLOB presets "${WORK_DIR}/unpacked/${name}/VST3 Presets/*/*/*.vstpreset")
if(NOT presets)
  message(FATAL_ERROR "no presets in the package")
endif()
