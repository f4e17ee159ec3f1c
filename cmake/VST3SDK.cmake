# SPDX-License-Identifier: GPL-3.0-or-later
# The VST 3 SDK interfaces, base library and public helper classes, compiled from
# Debian's copy where it is installed (never copied into this repository).
set(VST3_SDK_ROOT "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "VST 3 SDK copy (Debian package juce-modules-source-data)")
if(NOT EXISTS "${VST3_SDK_ROOT}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST 3 SDK not found at ${VST3_SDK_ROOT}; run tools/setup.sh")
endif()

add_library(vst3sdk STATIC
  ${VST3_SDK_ROOT}/pluginterfaces/base/conststringtable.cpp
  ${VST3_SDK_ROOT}/pluginterfaces/base/coreiids.cpp
  ${VST3_SDK_ROOT}/pluginterfaces/base/funknown.cpp
  ${VST3_SDK_ROOT}/pluginterfaces/base/ustring.cpp
  ${VST3_SDK_ROOT}/base/source/baseiids.cpp
  ${VST3_SDK_ROOT}/base/source/fbuffer.cpp
  ${VST3_SDK_ROOT}/base/source/fdebug.cpp
  ${VST3_SDK_ROOT}/base/source/fobject.cpp
  ${VST3_SDK_ROOT}/base/source/fstreamer.cpp
  ${VST3_SDK_ROOT}/base/source/fstring.cpp
  ${VST3_SDK_ROOT}/base/source/updatehandler.cpp
  ${VST3_SDK_ROOT}/base/thread/source/flock.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/common/memorystream.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/common/pluginview.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstbus.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstcomponent.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstcomponentbase.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vsteditcontroller.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstinitiids.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstparameters.cpp
  # ids the copy declares but does not define (ours, kept with the support layer)
  ${PROJECT_SOURCE_DIR}/sdk-support/public.sdk/source/main/guiiids.cpp
)
target_include_directories(vst3sdk SYSTEM PUBLIC ${VST3_SDK_ROOT})
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
# Third-party sources: their warnings are not ours to fix.
target_compile_options(vst3sdk PRIVATE -w)
if(WIN32)
  target_link_libraries(vst3sdk PUBLIC ole32)
else()
  target_link_libraries(vst3sdk PUBLIC pthread)
endif()

# Host-side helper classes (host application, messages, attribute lists, preset
# files), for our own host tools and the tests only.
add_library(vst3sdk-hosting STATIC
  ${VST3_SDK_ROOT}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
  ${VST3_SDK_ROOT}/public.sdk/source/vst/vstpresetfile.cpp
)
target_link_libraries(vst3sdk-hosting PUBLIC vst3sdk)
target_compile_options(vst3sdk-hosting PRIVATE -w)
