; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: a 64-bit, per-machine NSIS installer, built by
; tools/package-windows.sh with Debian's makensis from a staging folder that
; holds Zelk_Phaser.vst3\, presets\*.vstpreset, LICENSE.txt, README.txt and
; presets.nsh (the factory presets' names). makensis runs in that folder
; (/NOCD), so the File lines below name files relative to it.
;
; Defined on the command line: VERSION (3.1.0), VERSION4 (3.1.0.0), VENDOR,
; PRODUCT, COPYRIGHT, URL, SIZE_KB (what gets installed, for Add/Remove
; Programs) and OUTFILE.
;
; What goes where:
;   the bundle         $INSTDIR\Zelk_Phaser.vst3, $INSTDIR being the VST 3
;                      folder: %CommonProgramFiles%\VST3 unless /D= names another
;   factory presets    %ProgramData%\VST3 Presets\VENDOR\PRODUCT
;   licence, read-me,  %ProgramFiles%\VENDOR\PRODUCT
;   uninstaller
;   registry (64-bit)  HKLM\Software\VENDOR\PRODUCT: the VST 3 folder used, the
;                      version, and the factory presets' file names under
;                      "Factory Presets"; HKLM\...\Uninstall\VENDOR PRODUCT.
;
; The stub is amd64: a 32-bit Windows cannot start it at all and says so itself
; (the file "is not compatible with the version of Windows you're running"),
; which is also why there is no 32-bit check in .onInit.

Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include LogicLib.nsh
!include MUI2.nsh

!define BUNDLE "Zelk_Phaser.vst3"
!define MODULE "${BUNDLE}\Contents\x86_64-win\${BUNDLE}"
!define PRODUCT_KEY "Software\${VENDOR}\${PRODUCT}"
!define PRESET_LIST_KEY "${PRODUCT_KEY}\Factory Presets"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${VENDOR} ${PRODUCT}"
!define PRESET_DIR "$APPDATA\VST3 Presets\${VENDOR}\${PRODUCT}"
!define PROGRAM_DIR "$PROGRAMFILES64\${VENDOR}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; The trailing backslash keeps NSIS from appending "VST3" to a folder the user
; browses to: the folder chosen is the VST 3 folder itself.
InstallDir "$COMMONFILES64\VST3\"
; A repair or an upgrade goes where the last install went, unless /D= says otherwise.
InstallDirRegKey HKLM "${PRODUCT_KEY}" "VST3 Folder"
BrandingText "${VENDOR}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${VENDOR}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is free software under the GNU General Public License:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The licence grants you rights; you need not accept it to install or use ${PRODUCT}."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "LICENSE.txt"
!define MUI_DIRECTORYPAGE_TEXT_TOP "The plug-in goes into the folder ${BUNDLE} inside the folder where your hosts look for VST 3 plug-ins. Keep the folder below unless your host looks in another one. The presets go into $\"VST3 Presets$\" in %ProgramData%."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 3 plug-in folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} is installed. Let your host scan for new plug-ins to find it."
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} ${VERSION} will be removed: the plug-in from your VST 3 folder, its factory presets and the folder below. Presets of your own stay."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The 64-bit registry and the shared (all users) folders, in both halves.
!macro SetUpViews
  SetRegView 64
  SetShellVarContext all
!macroend

Function .onInit
  !insertmacro SetUpViews
FunctionEnd

Function un.onInit
  !insertmacro SetUpViews
FunctionEnd

; Deletes the factory presets the registry lists as installed, then the list.
; A listed name is used only as a plain file name in the preset folder: one
; holding a path or a wildcard is skipped.
!macro RemoveListedPresets un
Function ${un}RemoveListedPresets
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $0 0
  ${Do}
    EnumRegValue $1 HKLM "${PRESET_LIST_KEY}" $0
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    StrCpy $2 0
    ${Do}
      StrCpy $3 $1 1 $2
      ${If} $3 == ""
        Delete "${PRESET_DIR}\$1"
        ${Break}
      ${EndIf}
      ${If} $3 == "\"
      ${OrIf} $3 == "/"
      ${OrIf} $3 == ":"
      ${OrIf} $3 == "*"
      ${OrIf} $3 == "?"
        ${Break}
      ${EndIf}
      IntOp $2 $2 + 1
    ${Loop}
  ${Loop}
  DeleteRegKey HKLM "${PRESET_LIST_KEY}"
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveListedPresets ""
!insertmacro RemoveListedPresets "un."

; Jumps to IN_USE when the module in FOLDER's bundle cannot be opened for
; writing (a running host has it loaded).
!macro CheckNotInUse FOLDER IN_USE
  ${If} ${FileExists} "${FOLDER}\${MODULE}"
    ClearErrors
    FileOpen $1 "${FOLDER}\${MODULE}" a
    ${If} ${Errors}
      Goto ${IN_USE}
    ${EndIf}
    FileClose $1
  ${EndIf}
!macroend

; One factory preset: presets.nsh holds a line of this for each.
!macro FactoryPreset NAME
  File "presets\${NAME}"
  WriteRegStr HKLM "${PRESET_LIST_KEY}" "${NAME}" ""
!macroend

Section
  ; The bundle is replaced whole: no file of an older version stays in it. An
  ; older install in another folder goes too, so that hosts find one copy. A
  ; host that has a module loaded keeps it from being written: that is found
  ; out before anything is deleted, so that an old bundle stays whole.
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "VST3 Folder"
  ${If} $0 == $INSTDIR
    StrCpy $0 ""
  ${EndIf}
  retry:
  !insertmacro CheckNotInUse "$INSTDIR" in_use
  ${If} $0 != ""
    !insertmacro CheckNotInUse "$0" in_use
    RMDir /r "$0\${BUNDLE}"
  ${EndIf}
  RMDir /r "$INSTDIR\${BUNDLE}"
  ${If} ${FileExists} "$INSTDIR\${BUNDLE}\*.*"
    in_use:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} cannot be replaced: a program is using it.$\r$\nClose every host that has ${PRODUCT} loaded, then retry." \
      /SD IDCANCEL IDRETRY retry
    Abort "${PRODUCT} is in use."
  ${EndIf}
  SetOutPath "$INSTDIR\${BUNDLE}"
  File /r "${BUNDLE}\*"

  ; Factory presets: those of the version installed before go (a renamed one
  ; would otherwise stay behind), the user's own beside them stay.
  Call RemoveListedPresets
  SetOutPath "${PRESET_DIR}"
  !include "presets.nsh"

  SetOutPath "${PROGRAM_DIR}"
  File "LICENSE.txt" "README.txt"
  WriteUninstaller "${PROGRAM_DIR}\Uninstall.exe"

  WriteRegStr HKLM "${PRODUCT_KEY}" "VST3 Folder" "$INSTDIR"
  WriteRegStr HKLM "${PRODUCT_KEY}" "Version" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "${PROGRAM_DIR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"${PROGRAM_DIR}\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"${PROGRAM_DIR}\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, and the folders it made when they are
; left empty; the shared VST3 and "VST3 Presets" folders stay.
Section "Uninstall"
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "VST3 Folder"
  ${If} $0 == ""
    StrCpy $0 "$COMMONFILES64\VST3"
  ${EndIf}
  ; A module a running host holds goes when Windows restarts.
  RMDir /r /REBOOTOK "$0\${BUNDLE}"
  ${If} ${RebootFlag}
    MessageBox MB_OK|MB_ICONINFORMATION \
      "A program is using ${PRODUCT}: its module is removed when Windows restarts." /SD IDOK
  ${EndIf}

  Call un.RemoveListedPresets
  RMDir "${PRESET_DIR}"
  RMDir "$APPDATA\VST3 Presets\${VENDOR}"

  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${VENDOR}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${VENDOR}"
SectionEnd
