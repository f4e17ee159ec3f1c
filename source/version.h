// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Version and vendor texts, shared by the factory, the version resource and
// the about box.
//------------------------------------------------------------------------
#pragma once

#define MAJOR_VERSION_STR "3"
#define MAJOR_VERSION_INT 3
#define SUB_VERSION_STR "1"
#define SUB_VERSION_INT 1
#define RELEASE_NUMBER_STR "0"
#define RELEASE_NUMBER_INT 0
#define BUILD_NUMBER_STR "0"
#define BUILD_NUMBER_INT 0

// "3.1.0.0": class records and the version resource's fixed part
#define FULL_VERSION_STR MAJOR_VERSION_STR "." SUB_VERSION_STR "." RELEASE_NUMBER_STR "." BUILD_NUMBER_STR
// "3.1.0": the version resource's strings and the about box
#define VERSION_STR MAJOR_VERSION_STR "." SUB_VERSION_STR "." RELEASE_NUMBER_STR

#define stringPluginName "zelk Phaser"
#define stringControllerName "zelk Phaser Controller"
#define stringCompanyName "Morvane Soft"
#define stringCompanyWeb "https://www.morvanesoft.example"
#define stringCompanyEmail "mailto:support@morvanesoft.example"
#define stringSdkVersion "VST 3.7.3"
#define stringSubCategories "Fx|Modulation"
#define stringOriginalFilename "Zelk_Phaser.vst3"
#define stringFileDescription stringPluginName " VST3 x86_64-win"
#define stringLegalCopyright "Copyright (c) 2026 Morvane Soft"
